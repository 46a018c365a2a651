#pragma once
// The dialog forms the program creates once at start-up (after the main window, so that they
// are built in the chosen language) and keeps until it ends.
void CreateDialogForms();
void FreeDialogForms();
