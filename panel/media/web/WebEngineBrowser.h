#pragma once
// The web browser element's browser on Qt WebEngine. Kept in a library of its own that only the
// program links, so that the tests and build tools do not start a browser engine.

// Call before the application object is made (the engine shares OpenGL contexts).
void PrepareWebEngine();
// Registers the WebEngine view as the browser of every web browser element.
void InstallWebEngineBrowser();
