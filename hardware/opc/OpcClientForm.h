#pragma once
// The OPC client dialog as the device model sees it: the server list of a host, the form's
// state and its rules (which buttons are enabled, what a server change does). The Qt form
// (app/dialogs/DLG_OPCclient) shows it; tests drive it directly.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/Opc.h"

struct TOPCServerInfo {
  std::string ProgId, Clsid, Description, Vendor;
};

// The servers a host offers, sorted by ProgID, one entry per CLSID.
class TOPCServerList {
 public:
  TOPCServerList(std::string host, std::vector<std::string> categories, bool readRegistry);
  // Reads the host's keys anew; the count.
  int Refresh();
  // Nothing when the CLSID is listed already; a ProgID listed already is refused.
  void Add(const std::string& progId, const std::string& clsid, const std::string& vendor, const std::string& description);
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  std::vector<std::string> Items() const;
  std::string GetCLSID(int index) const;

 private:
  std::string host_;
  std::vector<std::string> categories_;
  bool readRegistry_;
  std::map<std::string, TOPCServerInfo> entries_;
};

// The message of the platform without OPC DA, in the current language.
std::string OpcNotAvailableText();

class TOpcClientForm {
 public:
  struct Buttons {
    bool Add = false, Delete = false, Clear = false, Up = false, Down = false;
  };

  // Form fields.
  std::string Host;  // empty: this computer
  std::string ServerText;
  std::vector<std::string> Servers;
  int ServerIndex = -1;
  std::vector<std::string> Available;
  int AvailableIndex = -1;
  std::vector<std::string> Selected;
  int SelectedIndex = -1;
  std::int32_t UpdateRate = 500;
  // The last error of creating or browsing a server (also shown once as a message).
  std::string LastError;

  // FormShow: lists the host's servers, picks the server text's entry and lists its items.
  void Show();
  // The browse dialog returned a computer: its servers.
  void BrowseFor(const std::string& host);
  // The user picked server i in the drop-down: the selected items go, its items are listed.
  void PickServer(int index);
  void Add();
  void Delete();
  void ClearSelected();
  void Up();
  void Down();
  Buttons UpdateButtons() const;
  // The server the form connected to last (kept until the form is shown again or closed).
  opc::TOpcServer* Server() const { return server_.get(); }
  void Release() { server_.reset(); }

 private:
  void ListServers();
  void ServerChanged(bool byUser);
  void ListServerItems();
  void Report(const std::string& what);
  std::unique_ptr<TOPCServerList> list_;
  std::unique_ptr<opc::TOpcServer> server_;
  bool reported_ = false;
};

// The dialog that shows the form: made by the program, absent in tests and tools.
class TOpcClientDialog {
 public:
  virtual ~TOpcClientDialog() = default;
  // Shows the form modally; 1 (OK) keeps what the user chose, anything else drops it.
  virtual int Edit(TOpcClientForm& form, const std::string& caption, int helpContext) = 0;
};
void SetOpcClientDialog(TOpcClientDialog* dialog);
TOpcClientDialog* OpcClientDialog();
