#pragma once

#include <string>
#include <vector>

namespace engine {

enum class Platform { ANDROID, IPHONE, IPAD, LINUX };

// The app on the engine: one object, made by the app's init entry, whose lifecycle
// operations the platform calls.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application that exists now, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationWillTerminate() {}
    // Opens a link in the platform's browser.
    virtual bool openURL(const std::string& url);

    // The platform's own facts; set by the host or a test.
    static Platform getTargetPlatform() { return targetPlatform; }
    static void setTargetPlatform(Platform value) { targetPlatform = value; }
    // Two-letter ISO 639-1 code.
    static std::string getCurrentLanguageCode() { return languageCode; }
    static void setCurrentLanguageCode(const std::string& value) { languageCode = value; }
    static const std::vector<std::string>& getOpenedURLs() { return openedURLs; }
    static void clearOpenedURLs() { openedURLs.clear(); }

private:
    static inline Platform targetPlatform = Platform::ANDROID;
    static inline std::string languageCode = "en";
    static inline std::vector<std::string> openedURLs;
};

// The display's density in dots per inch.
class Device {
public:
    static int getDPI() { return dpi; }
    static void setDPI(int value) { dpi = value; }

private:
    static inline int dpi = 160;
};

}  // namespace engine
