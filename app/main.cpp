#include <iostream>

#include "app/Display.h"
#include "app/Options.h"
#include "app/SaveInspector.h"
#include "app/Session.h"

// Mesa's software driver, which SDL loads while it looks for a display, keeps about
// 1 MB that it never frees; without this a sanitizer build that finds no display would
// end with LeakSanitizer's status instead of the game's. Only that library is excused.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n";
}

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::cerr << "tidytides: " << error << "\n" << app::UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (!options.saveCommand.empty()) {
    if (options.saveCommand[0] == "dump")
      return app::SaveDump(options.saveCommand[1], std::cout, std::cerr);
    return app::SaveWrite(options.saveCommand[1], std::cin, std::cerr);
  }
  app::Session session(options);
  if (!options.headless) return app::RunWindowed(session);
  if (!options.screenshot.empty()) return app::RunHeadlessWithScreenshot(session);
  if (!app::SetUpSession(session)) return 2;
  if (session.replaying()) return session.RunReplay();
  return session.RunHeadless();
}
