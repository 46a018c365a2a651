#pragma once
// The help viewer. Model code asks for help topics through this service; the application
// registers a real viewer at start-up. Without one, help requests do nothing.
#include <string>

class HelpService {
 public:
  virtual ~HelpService() = default;
  // Whether a viewer is there; dialogs offer their help button only then.
  virtual bool Available() const = 0;
  // Opens the topic with the context number `context` of the help file `file` (a path).
  virtual void ShowTopic(const std::string& file, int context) = 0;
  // The same, at the section of one class on a page that several classes share; a viewer
  // without sections shows the topic.
  virtual void ShowSection(const std::string& file, int context, const std::string& section) {
    (void)section;
    ShowTopic(file, context);
  }
};

// The process-wide service: a viewer that is not there, unless one was registered.
HelpService& Help();
// Registers a viewer (nullptr goes back to none). The caller keeps ownership.
void SetHelpService(HelpService* service);
