#include <iostream>

#include "app/Options.h"
#include "app/SaveInspector.h"
#include "app/Session.h"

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
  if (!options.headless) {
    std::cerr << "tidytides: this build has no game window yet; run it with --headless (and "
                 "--trace FILE to see what happens), e.g.\n"
                 "  tidytides --headless --seconds 10 --trace /dev/stdout\n";
    return 2;
  }
  app::Session session(options);
  if (!session.Setup(error)) {
    std::cerr << "tidytides: " << error << "\n";
    return 2;
  }
  return session.RunHeadless();
}
