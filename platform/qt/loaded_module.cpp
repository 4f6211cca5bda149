/*
 * Finds a symbol in a shared library given by name, loading the library from the application's own
 * folder or, failing that, from APP_QT_MODULE_DIR.
 */
#include "platform/qt/loaded_module.hpp"

#include <cstdio>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace desktop {

void* loadedModuleSymbol(const std::string& name, const char* symbol) {
  // Loaded once; never unloaded (what a library starts, a web engine's
  // processes, may outlive its last user).
  static std::map<std::string, std::unique_ptr<QLibrary>> loaded;
  // A reference into the map, so the assignment below fills the entry. After a failure it stays
  // null and the next call tries both folders again.
  std::unique_ptr<QLibrary>& library = loaded[name];
  if (!library) {
    const QString file = QStringLiteral("lib%1.so").arg(QString::fromStdString(name));
    QString errors;
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(APP_QT_MODULE_DIR)}) {
      auto candidate = std::make_unique<QLibrary>(QDir(folder).filePath(file));
      if (candidate->load()) {
        library = std::move(candidate);
        break;
      }
      errors += candidate->errorString() + QStringLiteral("; ");
    }
    if (!library) {
      std::fprintf(stderr, "desktop device: cannot load %s: %s\n", qPrintable(file), qPrintable(errors));
      return nullptr;
    }
  }
  // Null when the library has no such symbol; unlike a failed load, this prints nothing.
  return reinterpret_cast<void*>(library->resolve(symbol));
}

}  // namespace desktop
