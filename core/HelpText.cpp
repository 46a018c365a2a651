/*
 * Loads the help texts of three languages into memory and answers lookups by class name or help
 * context. Load walks one folder per language, reads each HTML file, splits the title off a
 * context page, expands the includes and stores the result in that language's slot. Errors travel
 * up through one string, and the first one ends the load. The lookups see only what the last Load
 * stored.
 */
#include "core/HelpText.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The position here is the index into Text and Title, so the order must stay German, English,
// French.
const char* const kLanguages[3] = {"de", "en", "fr"};
// The blank at the end belongs to the marker: the fragment's name starts directly after it.
constexpr const char* kIncludeOpen = "<!--#include ";
constexpr const char* kIncludeClose = "-->";
// A text is a page of prose; anything larger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = 1u << 20;
// Fragments may include fragments; a chain this deep is a cycle.
constexpr int kMaxDepth = 8;

// Reads a whole file into out, or returns false with the path in error. Size is checked before
// opening, so an oversized file is never loaded.
bool ReadText(const fs::path& path, std::string& out, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileSize) {
    error = path.string() + ": cannot be read" + (ec ? "" : " (larger than 1 MiB)");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) {
    error = path.string() + ": cannot be read";
    return false;
  }
  out.assign(static_cast<std::size_t>(size), '\0');
  // Shrinks the buffer to the bytes really read; ferror below tells a read error from a file that
  // merely ended early.
  out.resize(std::fread(out.data(), 1, out.size(), f));
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = path.string() + ": cannot be read";
    return false;
  }
  // The line break an editor puts at the end of a file belongs to no page.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return true;
}

// Builds the expanded text in out and assigns it to text only at the end, so a failure leaves text
// unchanged. Names resolve against the language folder at every depth, not against the including
// fragment's folder.
bool Expand(std::string& text, const fs::path& folder, const std::string& file, int depth, std::string& error) {
  std::string out;
  std::size_t done = 0;
  // The search runs over the original text from done, the position after the last directive.
  // Inserted fragments are not scanned again, as the recursion has already expanded them.
  for (std::size_t at = text.find(kIncludeOpen); at != std::string::npos; at = text.find(kIncludeOpen, done)) {
    const std::size_t nameAt = at + std::char_traits<char>::length(kIncludeOpen);
    const std::size_t end = text.find(kIncludeClose, nameAt);
    if (end == std::string::npos) {
      error = file + ": an include is not closed with \"-->\"";
      return false;
    }
    // The name is taken as written, without trimming: a blank before the closing marker would
    // become part of the file name.
    const std::string name = text.substr(nameAt, end - nameAt);
    // Only the language's shared folder: a page never pulls in a file from elsewhere.
    if (name.rfind("shared/", 0) != 0 || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) {
      error = file + ": include " + name + " does not name a file in shared/";
      return false;
    }
    // The page has depth 0, so a chain of eight fragments passes and an include inside the eighth
    // is refused.
    if (depth >= kMaxDepth) {
      error = file + ": includes nested deeper than " + std::to_string(kMaxDepth) + " at " + name;
      return false;
    }
    const fs::path path = folder / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      error = file + ": includes " + path.string() + ", which does not exist";
      return false;
    }
    std::string fragment;
    if (!ReadText(path, fragment, error)) return false;
    if (!Expand(fragment, folder, path.string(), depth + 1, error)) {
      error = file + ": " + error;  // the page, then the chain of fragments down to the fault
      return false;
    }
    out.append(text, done, at - done);
    out += fragment;
    done = end + std::char_traits<char>::length(kIncludeClose);
  }
  // Each directive moves done past itself, so 0 means there was none and text already is the
  // result.
  if (done == 0) return true;
  text = out.append(text, done, std::string::npos);
  return true;
}

}  // namespace

bool ExpandHelpIncludes(std::string& text, const std::string& languageFolder, const std::string& file,
                        std::string& error) {
  return Expand(text, fs::path(languageFolder), file, 0, error);
}

// Drops the earlier contents first. After a false return the maps hold just the pages read before
// the error.
bool THelpTexts::Load(const std::string& folder, std::string& error) {
  texts_.clear();
  pages_.clear();
  for (int l = 0; l < 3; ++l) {
    const fs::path dir = fs::path(folder) / kLanguages[l];
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) {
      error = dir.string() + ": cannot be listed";
      return false;
    }
    for (; it != end; it.increment(ec)) {
      if (ec) {
        error = dir.string() + ": cannot be listed";
        return false;
      }
      const fs::path path = it->path();
      // The iterator does not descend into subfolders, so the fragments in shared/ are not taken
      // for pages.
      if (path.extension() != ".html" || !it->is_regular_file(ec)) continue;
      const std::string stem = path.stem().string(), file = path.string();
      std::string text;
      if (!ReadText(path, text, error)) return false;
      if (stem.rfind("page-", 0) == 0) {
        char* rest = nullptr;
        const long context = std::strtol(stem.c_str() + 5, &rest, 10);
        // Refuses "page-" without digits, trailing characters as in "page-12a", and numbers
        // outside 1 to 1000000, which also keeps the cast to int within range.
        if (stem.size() == 5 || *rest || context <= 0 || context > 1000000) {
          error = file + ": a page file is named page-<help context>";
          return false;
        }
        const std::size_t eol = text.find('\n');
        const std::string first = text.substr(0, eol);
        // The two tags take 7 + 8 = 15 characters; the length test keeps the subtractions below
        // from wrapping and the tags from overlapping. A line break must follow the title, and a
        // CR before it fails the comparison with the closing tag.
        if (eol == std::string::npos || first.rfind("<title>", 0) != 0 || first.size() < 15 ||
            first.compare(first.size() - 8, 8, "</title>") != 0) {
          error = file + ": the first line is not the page's <title>...</title>";
          return false;
        }
        text.erase(0, eol + 1);
        if (!ExpandHelpIncludes(text, dir.string(), file, error)) return false;
        // The first language to bring this context creates the entry and the others fill their own
        // slots; a language without the file leaves its strings empty.
        THelpText& p = pages_[static_cast<int>(context)];
        p.Context = static_cast<int>(context);
        // "<title>Options</title>" has 22 characters, so 22 - 15 = 7 are taken from position 7:
        // "Options".
        p.Title[l] = first.substr(7, first.size() - 15);
        p.Text[l] = std::move(text);
      } else {
        if (!ExpandHelpIncludes(text, dir.string(), file, error)) return false;
        texts_[stem].Text[l] = std::move(text);
      }
    }
  }
  return true;
}

// The pointer refers into the map and is valid until the next Load; an unknown class gives null.
const THelpText* THelpTexts::Find(const std::string& cls) const {
  auto it = texts_.find(cls);
  return it == texts_.end() ? nullptr : &it->second;
}

std::vector<std::string> THelpTexts::Classes() const {
  std::vector<std::string> v;
  for (const auto& [name, text] : texts_) v.push_back(name);
  return v;
}

// Returns copies, in ascending order of help context.
std::vector<THelpText> THelpTexts::PagesWithoutClass() const {
  std::vector<THelpText> v;
  for (const auto& [ctx, page] : pages_) v.push_back(page);
  return v;
}
