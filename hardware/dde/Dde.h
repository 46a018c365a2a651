#pragma once
// The DDE components over the local link (platform/devices/LocalLink.h), which links instances
// of this program: the client components read one item of a service and topic, the poke
// client also writes its input's text into it, and the server components publish their inputs'
// texts as items of the topic "DDE" under the program's name.
//
// The board opens one conversation per service and topic at run start (core/RunSeams.h
// `TDdeConversation`, made by the factory this layer installs) and frees them at stop. The
// socket folder is [Link] Folder of Devices.ini, by default a 0700 folder under
// $XDG_RUNTIME_DIR (else the user folder).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/RunSeams.h"
#include "platform/devices/LocalLink.h"

// The folder of Devices.ini [Link] Folder handed to the link layer.
void ApplyLinkFolder();

// One conversation of the board, over a link client.
class TLinkConversation : public TDdeConversation {
 public:
  bool OpenLink(const std::string& service, const std::string& topic) override;
  void AttachClient(TIOBauteil& client) override;
  // Reads what the server sent; calls OnClose once when the server ended the link.
  void Poll();
  bool Linked() const { return client_.Linked(); }
  void Advise(const std::string& item);
  bool ItemText(const std::string& item, std::string& text) const { return client_.ItemText(item, text); }
  void Poke(const std::string& item, const std::string& text) { client_.Poke(item, text); }
  llink::TLinkClient& Client() { return client_; }

 private:
  llink::TLinkClient client_;
  std::vector<std::string> advised_;
};

class TBT_DDE_Client : public TGrundBT, public TDdeClient {
  KEL_CLASS(TBT_DDE_Client)
 public:
  TBT_DDE_Client();
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void SimStart() override;
  void SimStop() override;
  void Calculate() override;
  std::string BiboName() const override;
  std::string DdeService() const override { return Server; }
  std::string DdeTopic() const override { return Topic; }

  std::string Server, Topic, Item;
  std::string LastText;

 protected:
  void NameOutputs() override;
  void NameInputs() override {}
  // The conversation as this layer made it (nullptr outside a run or without one).
  TLinkConversation* Conversation() const;
  // The tick of the last link attempt; a lost link is tried again 3000 ms after it.
  std::uint32_t lastTry_ = 0;
  bool wasLinked_ = false;
};

class TBT_DDE_Client_Poke : public TBT_DDE_Client {
  KEL_CLASS(TBT_DDE_Client_Poke)
 public:
  TBT_DDE_Client_Poke();
  void SimStart() override;
  void Calculate() override;

 protected:
  void NameInputs() override;

 private:
  bool lastClock_ = false;
};

class TBT_DDE_Server : public TGrundBT {
  KEL_CLASS(TBT_DDE_Server)
 public:
  TBT_DDE_Server();
  ~TBT_DDE_Server() override;
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void SimStart() override;
  void Calculate() override;
  std::string BiboName() const override;
  void BoardNameChanged(const std::string& boardName) override;
  void RecreateBoardItems() override { CreateItems(); }

  void CreateItems();
  void FreeItems();
  std::string ItemName(int input) const;
  const std::vector<std::string>& Items() const { return items_; }

  std::string BoardName;
  int CurrentInput = 0;
  bool Passed = false;

 protected:
  void NameInputs() override;

 private:
  std::vector<std::string> items_;
};

// The program's server of the topic "DDE" (listening from the first run of a server component).
llink::TLinkServer& DdeServerConversation();
// The server whose turn it is (nullptr: none; never a component that is gone).
TBT_DDE_Server* DdeServerTurn();
