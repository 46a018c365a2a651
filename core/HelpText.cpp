#include "core/HelpText.h"

#include <map>
#include <stdexcept>

namespace {

// Built on first use: the registrars run during static initialisation in any order.
std::map<std::string, THelpText>& Texts() {
  static std::map<std::string, THelpText> texts;
  return texts;
}
std::map<int, THelpText>& Pages() {
  static std::map<int, THelpText> pages;
  return pages;
}

}  // namespace

void RegisterHelpText(const char* cls, const char* de, const char* en, const char* fr) {
  THelpText t;
  t.Text[0] = de;
  t.Text[1] = en;
  t.Text[2] = fr;
  if (!Texts().emplace(cls, std::move(t)).second)
    throw std::logic_error(std::string("help text registered twice: ") + cls);
}

void RegisterHelpPage(int context, const char* titleDe, const char* titleEn, const char* titleFr,
                      const char* de, const char* en, const char* fr) {
  THelpText t;
  t.Context = context;
  t.Title[0] = titleDe;
  t.Title[1] = titleEn;
  t.Title[2] = titleFr;
  t.Text[0] = de;
  t.Text[1] = en;
  t.Text[2] = fr;
  if (!Pages().emplace(context, std::move(t)).second)
    throw std::logic_error("help page registered twice: " + std::to_string(context));
}

const THelpText* FindHelpText(const std::string& cls) {
  auto it = Texts().find(cls);
  return it == Texts().end() ? nullptr : &it->second;
}

std::vector<std::string> HelpTextClasses() {
  std::vector<std::string> v;
  for (const auto& [name, text] : Texts()) v.push_back(name);
  return v;
}

std::vector<THelpText> HelpPagesWithoutClass() {
  std::vector<THelpText> v;
  for (const auto& [ctx, page] : Pages()) v.push_back(page);
  return v;
}
