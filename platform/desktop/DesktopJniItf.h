#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/JniItfBridge.h"
#include "platform/desktop/DesktopServiceStore.h"

// The desktop's Java side: answers the game's JniItf requests in-process, by the same method
// names and signatures as the app's Java class. Ads and videos show as a log line (a video
// also completes), shares are logged, the version is the project's, the network state is a
// setting, and the ranking and cloud services live in a SQLite database in the data directory.
// Answers go through JniItfNatives, so the game handles them on the main thread at the start
// of the next frame; while offline the services do not answer, as a phone without network.
class DesktopJniItf : public JniItfBridge {
  public:
    struct Settings {
        std::string databasePath;  // the services' database file
        std::string version;       // what GetAppVersion answers
        bool networkLinked = true;
    };

    explicit DesktopJniItf(const Settings& settings);
    ~DesktopJniItf() override;

    bool CallStaticMethod(const char* szName, const char* szSignature,
                          const std::vector<JavaValue>& vecArgs, JavaValue* poResult) override;

    void setNetworkLinked(bool linked) { settings_.networkLinked = linked; }
    DesktopServiceStore& getStore() { return *store_; }

  private:
    using Handler = std::function<void(const std::vector<JavaValue>&, JavaValue&)>;
    void addHandlers();
    void add(const char* name, const char* signature, Handler handler);
    // False (with a log line) when offline: the request gets no answer.
    bool isOnline(const char* request) const;
    void answerBoard(int board);

    Settings settings_;
    std::unique_ptr<DesktopServiceStore> store_;
    std::map<std::string, Handler> handlers_;  // by "name signature"
};
