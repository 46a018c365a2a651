#pragma once
// The e-mail sender: one mail through an SMTP server at every fall of its trigger. The mail is
// put together in the step and handed to a worker thread, so the run never waits for the
// server. The password is kept in the desktop's secret store under the account (user name and
// server), never in the project file; it is asked for at run start when the store has none.
#include <memory>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "platform/LoopbackPeer.h"

namespace mail {
class Sender;
}

class TBTEmailSenden : public TGrundBT {
  KEL_CLASS(TBTEmailSenden)
 public:
  TBTEmailSenden();
  ~TBTEmailSenden() override;
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void SimStop() override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  std::string BiboName() const override { return "@mail"; }

  // The number of placeholder inputs (1..20).
  int Placeholders() const { return InputCount() - 3; }

  std::string Host;
  std::int32_t Port = 25;
  std::string User;
  std::string FromAddress;
  std::vector<std::string> Text, Attachments, Recipients;

  // The password of the account, from the secret store (or just entered); "" when none.
  std::string Password() const;
  void SetPassword(const std::string& password);
  // The key of the account in the secret store.
  std::string SecretKey() const;

  // Mails refused before they were queued (a CR or LF in a header field); for the hint and tests.
  int Refused() const { return refused_; }
  mail::Sender& Outbox();

 protected:
  void NameInputs() override;

 private:
  bool previous_ = false;
  int refused_ = 0;
  std::string password_;  // in memory only
  // An older record's password in clear: used while the store has none for the account, and
  // never written there on the file's say (a project from elsewhere could fill the user's
  // keychain); it reaches the store only when the user enters a password.
  std::string filePassword_;
  std::string runPassword_;  // read once at run start for the steps of the run
  std::unique_ptr<mail::Sender> sender_;
  net::TGrants grants_;  // a server of another account on this machine the user allowed
};
