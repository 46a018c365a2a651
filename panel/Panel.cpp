// Front panel elements register themselves with the element registry from their own files.
