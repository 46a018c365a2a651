// Hardware interface components register themselves with the class registry from their own files.
