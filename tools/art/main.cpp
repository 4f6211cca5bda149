// guardapp-art: draws all of the app's art into a resource directory: the
// nine image sheets and the single images at three resolutions, the policy
// pages, the intro video, and the app's fonts.
//
//   guardapp-art [--no-video] [resource-dir]     (default: ./resources)

#include <cstdio>
#include <filesystem>
#include <string>

#include <QGuiApplication>

#include "tools/art/fonts.hpp"
#include "tools/art/intro_video.hpp"
#include "tools/art/plain_images.hpp"
#include "tools/art/policy_pages.hpp"
#include "tools/art/sheet_images.hpp"

int main(int argc, char** argv) {
  // Drawing needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  std::filesystem::path resources = "resources";
  bool video = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-video") {
      video = false;
    } else if (arg == "-h" || arg == "--help") {
      std::printf("usage: guardapp-art [--no-video] [resource-dir]\n");
      return 0;
    } else {
      resources = arg;
    }
  }

  std::string error;
  const bool ok = art::fonts::registerAll(error) && art::fonts::copyAppFonts(resources, error) &&
                  art::writeSheets(resources, error) && art::writePlainImages(resources, error) &&
                  art::writePolicyPages(resources, error) &&
                  (!video || art::writeIntroVideo(resources, error));
  if (!ok) {
    std::fprintf(stderr, "guardapp-art: %s\n", error.c_str());
    return 1;
  }
  std::printf("guardapp-art: art written to %s\n", resources.string().c_str());
  return 0;
}
