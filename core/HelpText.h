#pragma once
// Hand-written help texts: what a component, element or dialog is for, its pins, its setting rows,
// its run-time values and how to use it, in German, English and French. Each class registers its
// text in a "<unit>_help.cpp" beside its own source; the help page generator (tools/kel_gen) puts
// the tables it derives from the code below the text. Texts are UTF-8 HTML fragments.
#include <string>
#include <vector>

struct THelpText {
  std::string Text[3];  // German, English, French
  std::string Title[3]; // pages without a class (dialogs, windows): their headings
  int Context = 0;      // pages without a class: the help context they answer
};

// A class's text. A second registration of the same class is a programming error and throws.
void RegisterHelpText(const char* cls, const char* de, const char* en, const char* fr);
// A page of its own (a dialog, the panel options, the element properties) under a help context.
void RegisterHelpPage(int context, const char* titleDe, const char* titleEn, const char* titleFr,
                      const char* de, const char* en, const char* fr);

const THelpText* FindHelpText(const std::string& cls);
std::vector<std::string> HelpTextClasses();
std::vector<THelpText> HelpPagesWithoutClass();

struct THelpTextRegistrar {
  THelpTextRegistrar(const char* cls, const char* de, const char* en, const char* fr) {
    RegisterHelpText(cls, de, en, fr);
  }
};
struct THelpPageRegistrar {
  THelpPageRegistrar(int context, const char* titleDe, const char* titleEn, const char* titleFr,
                     const char* de, const char* en, const char* fr) {
    RegisterHelpPage(context, titleDe, titleEn, titleFr, de, en, fr);
  }
};
