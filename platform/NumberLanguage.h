#pragma once
// Numbers follow the program's chosen language (0 German, 1 English, 2 French): Locale() then
// answers that language's decimal and thousands separators over those of the service in use,
// whose times and dates stay as they are. -1 (the start) leaves numbers to the service.
void SetNumberLanguage(int languageIndex);
int NumberLanguage();
