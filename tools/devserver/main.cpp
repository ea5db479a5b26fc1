// The development backend's executable: reads its settings (see
// Options.h and README.md), serves until SIGINT or SIGTERM, and prints the
// port it listens on as the first line of its standard output, so that a
// script that asked for port 0 can read the one chosen.

#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>

#include "DevServer.h"

int main(int argc, char** argv) {
  devserver::Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::cout << devserver::usage();
      return 0;
    }
  }
  std::string error;
  if (!devserver::parseOptions(argc, argv, options, error)) {
    std::cerr << "devserver: " << error << "\n" << devserver::usage();
    return 2;
  }

  // The signals are taken by sigwait below, so every thread the server
  // starts must have them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  devserver::DevServer server(options);
  if (!server.start(error)) {
    std::cerr << "devserver: " << error << "\n";
    return 1;
  }
  std::cout << server.port() << std::endl;
  std::cerr << "[devserver] serving " << server.baseUrl() << " (store: "
            << (options.resolvedStoreFolder().empty() ? "none" : options.resolvedStoreFolder()) << ")" << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::cerr << "[devserver] stopping" << std::endl;
  server.stop();
  return 0;
}
