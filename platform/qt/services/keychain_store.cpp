/*
 * Runs each keyring operation as a job on one long-lived thread and makes the caller wait for the
 * outcome. All three public calls go through run(), which queues a closure on the worker object,
 * whose thread creates and starts the job, and then blocks on a future. The job's finished signal
 * fills the promise behind that future. Built without QtKeychain, run() works on a map under a
 * mutex instead, on the caller's thread.
 */
#include "platform/qt/services/keychain_store.hpp"

#include <chrono>
#include <cstdio>
#include <future>

#include <QMetaObject>
#include <QObject>
#include <QThread>

#ifdef APP_HAVE_QTKEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace desktop {
namespace {
const QString kService = QStringLiteral("guardapp");

// The keychain library keeps per-thread state (its D-Bus connection and job
// queue) tied to the thread that first used it, so every store of the
// process runs its jobs on one thread that lives until the process ends.
QThread* keychainThread() {
  // The static is initialised once even when several threads arrive together, so all stores get
  // the same running thread.
  static QThread* const thread = [] {
    auto* t = new QThread();
    t->setObjectName(QStringLiteral("keychain"));
    t->start();
    return t;
  }();
  return thread;
}
}  // namespace

KeychainStore::KeychainStore(bool insecureFallback)
    : insecureFallback_(insecureFallback), worker_(new QObject()) {
  // A queued call runs on the thread its target object lives on, so this move is what sends the
  // jobs to the keychain thread.
  worker_->moveToThread(keychainThread());
#ifndef APP_HAVE_QTKEYCHAIN
  std::fprintf(stderr, "desktop: built without QtKeychain, secrets last for this run only\n");
#endif
}

KeychainStore::~KeychainStore() {
  // Deleted on its own thread, after any job it still runs has finished.
  worker_->deleteLater();
}

KeychainStore::Answer KeychainStore::run(Op op, const std::string& account,
                                         const std::string& secret) const {
  Answer answer;
#ifdef APP_HAVE_QTKEYCHAIN
  // Shared because the caller may stop waiting before the job ends: the closures then still hold
  // the promise, and a late set_value goes unread.
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> future = promise->get_future();
  const bool fallback = insecureFallback_;
  QMetaObject::invokeMethod(
      worker_,
      [promise, op, fallback, key = QString::fromStdString(account),
       data = QString::fromStdString(secret)] {
        QKeychain::Job* job = nullptr;
        switch (op) {
          case Op::Write: {
            auto* write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(data);
            job = write;
            break;
          }
          case Op::Read:
            job = new QKeychain::ReadPasswordJob(kService);
            break;
          case Op::Delete:
            job = new QKeychain::DeletePasswordJob(kService);
            break;
        }
        job->setAutoDelete(true);
        job->setKey(key);
        job->setInsecureFallback(fallback);
        QObject::connect(job, &QKeychain::Job::finished, [promise, op](QKeychain::Job* done) {
          Answer a;
          a.ok = done->error() == QKeychain::NoError;
          // Only a read job has text to fetch, so the downcast depends on op being Read.
          if (op == Op::Read && a.ok) {
            a.secret = static_cast<QKeychain::ReadPasswordJob*>(done)->textData().toStdString();
          }
          promise->set_value(std::move(a));
        });
        job->start();
      },
      Qt::QueuedConnection);
  // On a timeout the answer keeps its default, ok = false. The job is not cancelled, so a write
  // reported as failed may still reach the keyring.
  if (future.wait_for(std::chrono::milliseconds(kTimeoutMs)) == std::future_status::ready) {
    answer = future.get();
  }
#else
  std::lock_guard lock(memoryMutex_);
  switch (op) {
    case Op::Write:
      memory_[account] = secret;
      answer.ok = true;
      break;
    case Op::Read:
      if (auto found = memory_.find(account); found != memory_.end()) {
        answer = {true, found->second};
      }
      break;
    case Op::Delete:
      // erase returns how many entries went, so removing an account that is not there answers
      // false.
      answer.ok = memory_.erase(account) > 0;
      break;
  }
#endif
  return answer;
}

bool KeychainStore::store(const std::string& account, const std::string& secret) {
  return run(Op::Write, account, secret).ok;
}

std::optional<std::string> KeychainStore::load(const std::string& account) const {
  Answer answer = run(Op::Read, account, {});
  if (!answer.ok) return std::nullopt;
  return std::move(answer.secret);
}

bool KeychainStore::remove(const std::string& account) {
  return run(Op::Delete, account, {}).ok;
}

}  // namespace desktop
