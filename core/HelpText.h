#pragma once
// Hand-written help texts: what a component, element or dialog is for, its pins, its setting rows,
// its run-time values and how to use it, in German, English and French. They are UTF-8 HTML
// fragments in help/src/<de|en|fr>/, one file a page, so that a translator edits text, not code:
//   <Class>.html          a class's text (the class's registered name)
//   page-<context>.html   a page without a class (a dialog, the panel options) under its help
//                         context; its first line is its title as "<title>...</title>"
//   shared/<name>.html    wording several pages share, pulled in where a page says
//                         "<!--#include shared/<name>.html-->" (fragments may include fragments)
// A file's one final line break is not part of its text. The help page generator (tools/kel_gen)
// puts the tables it derives from the code below the text.
#include <map>
#include <string>
#include <vector>

struct THelpText {
  std::string Text[3];  // German, English, French
  std::string Title[3]; // pages without a class (dialogs, windows): their headings
  int Context = 0;      // pages without a class: the help context they answer
};

class THelpTexts {
 public:
  // Reads every page of the three language folders below `folder`. False, with `error` naming the
  // file, on an include of a missing fragment, includes nested too deep (a cycle), a page file
  // without its title line or a context that is no number, or a file that cannot be read.
  bool Load(const std::string& folder, std::string& error);

  const THelpText* Find(const std::string& cls) const;
  std::vector<std::string> Classes() const;
  std::vector<THelpText> PagesWithoutClass() const;

 private:
  std::map<std::string, THelpText> texts_;
  std::map<int, THelpText> pages_;
};

// Replaces every include directive in `text` by the fragment it names below `languageFolder`.
// `file` is the page's own path, for the message.
bool ExpandHelpIncludes(std::string& text, const std::string& languageFolder, const std::string& file,
                        std::string& error);
