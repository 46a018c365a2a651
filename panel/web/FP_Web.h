#pragma once
// Web publishing of the front panel: the texts that go into the pages (escaped HTML, encoded
// query values, safe file names), the pages of a design (its published elements sorted by
// their web order), and the dispatch of a submitted action or form to the addressed element.
#include <string>
#include <utility>
#include <vector>

class TDesign;
class TFP_Element;

// The HTML lines of a page as they are collected.
using THtmlLines = std::vector<std::string>;

// A text of ours as HTML text or attribute value: & < > " ' become entities; control
// characters and every character above ASCII become numeric references (Windows-1252 read as
// such), so a page line never breaks and reads the same in any character set.
std::string HtmlEscape(const std::string& ansi);
// A query value: every byte but letters, digits and - . _ ~ as %XX.
std::string UrlEncode(const std::string& ansi);
// %XX sequences become their bytes (a broken sequence stays as it is); with plusIsBlank every
// "+" is a blank (form encoding).
std::string UrlDecode(const std::string& text, bool plusIsBlank);
// The file name an element's snapshot has: ":" becomes a blank (as the pages refer to it), and
// every other character but letters, digits, blank, "-", "_" and "." becomes "_", so that a
// name can never leave the folder.
std::string WebSafeFileName(const std::string& name);

// The folder of our own that the web server link writes snapshots into (under the per-user
// folder, ending in "/"); "TempFiles/" below it holds the pictures.
std::string WebPublishFolder();

// The blocks of the published elements of panel panelNo (every panel when below 0) in web
// order, or, with a name, the page of the element of that web name alone. Builds without
// serving any events: nothing can change the elements while a page is written.
void WriteElementsHtml(TDesign& design, int panelNo, const std::string& name, THtmlLines& lines);
// The design's own title table.
void WriteDesignHtmlTitle(TDesign& design, THtmlLines& lines);

// Hands a decoded query or form text ("key=value&key=value") to the elements: code 12 passes
// each value to WebSetValue of the published element whose web name is the key, any other code
// goes to its WebAction.
void DispatchWebAction(TDesign& design, const std::string& text, int code);
// The same for the data as the browser sent it (still URL-encoded): split at "&" first, so a
// submitted "&" or "=" stays inside its value, then each part is decoded.
void DispatchWebData(TDesign& design, const std::string& encoded, int code);

// Whether the element may be published: asked with its publish flag set for the moment.
bool CanPublish(TFP_Element& e);

// The "Web..." entry of the design's popup for its one selected element: the element's web
// settings in the options dialog; after OK the published elements are numbered 1, 2, 3, ...
// in web order with the edited one before the element that had its number. Returns the
// dialog's result.
int WebDialogClick(TDesign& design, TFP_Element& element);
