#include "platform/qt/KeychainStore.h"

#include <memory>

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include "platform/qt/QtStrings.h"

namespace {
const QString kService = QStringLiteral("Kelvanto");

// Starts the job and waits for it.
bool RunJob(QKeychain::Job& job) {
  job.setAutoDelete(false);
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  return job.error() == QKeychain::NoError;
}
}  // namespace

std::optional<std::string> KeychainStore::Read(const std::string& key) {
  auto job = std::make_unique<QKeychain::ReadPasswordJob>(kService);
  job->setKey(ToQ(key));
  if (!RunJob(*job)) return std::nullopt;
  // A secret another program stored with letters the code page lacks is none we could send.
  return KeptQ(job->textData());
}

bool KeychainStore::Write(const std::string& key, const std::string& secret) {
  auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
  job->setKey(ToQ(key));
  job->setTextData(ToQ(secret));
  return RunJob(*job);
}

void KeychainStore::Remove(const std::string& key) {
  auto job = std::make_unique<QKeychain::DeletePasswordJob>(kService);
  job->setKey(ToQ(key));
  RunJob(*job);
}
