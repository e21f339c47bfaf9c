/*
 * Builds one ordered list from two kinds of sources. Java calls and entries added by a test arrive
 * as they happen, while engine settings, audio calls and ad calls are polled: catchUp() compares
 * the present state with the last one seen and turns the differences into entries. It runs before
 * each added entry and before the list is taken, which places polled changes ahead of the entry
 * that follows them. restart() moves the same marks forward without writing anything.
 */
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ads/AdPlugin.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/java/JavaSide.h"

// What the app did outside itself, as one list in the order it happened: its calls to the Java
// side ("java name(arguments)"), which it passes on to another side, and whatever else a test
// adds. Changes of the director's window, statistics switch, frame interval and frame loop and of
// the missing-file notices ("engine ..."), and the audio engine's and ad plugin's calls
// ("audio ...", "ads ..."), are not seen as they happen: each entry first catches up with those
// made since the entry before it, in that order, so between two entries only their position is
// known, not their order among each other.
class CallLog : public java::JavaSide {
public:
    // Starts from the present state, so calls made before the log existed do not show up as
    // entries.
    explicit CallLog(java::JavaSide& answeringSide) : side(answeringSide) { restart(); }

    java::JavaResult callStatic(std::string_view classPath, std::string_view method,
                                std::string_view signature,
                                std::span<const java::JavaArgument> arguments) override {
        // Noted before it is passed on, so anything logged while the side answers stands after the
        // call that caused it.
        add("java " + formatCall(method, arguments));
        return side.callStatic(classPath, method, signature, arguments);
    }

    void add(std::string entry) {
        // Must come before the push; the other way round, changes made earlier would be listed
        // after this entry.
        catchUp();
        entries.push_back(std::move(entry));
    }

    // Forgets the entries, and takes what happened so far as the start.
    void restart() {
        entries.clear();
        audioCallsSeen = audio::AudioEngine::calls().size();
        adCallsSeen = ads::AdPlugin::calls().size();
        engineState = readEngineState();
    }

    // The entries so far, which the log forgets.
    std::vector<std::string> take() {
        catchUp();
        // Leaves an empty list behind, so a second take() straight after gives nothing, and each
        // entry is handed out once.
        return std::exchange(entries, {});
    }

private:
    // For a method `play` with the text a, the flag true and a list of two texts, the result is
    // play("a", true, [2 texts]). Without arguments it is play().
    static std::string formatCall(std::string_view method,
                                  std::span<const java::JavaArgument> arguments) {
        std::ostringstream call;
        call << std::boolalpha << method << '(';
        // Empty for the first argument and a comma from then on, so none leads or trails.
        const char* separator = "";
        for (const java::JavaArgument& argument : arguments) {
            call << separator;
            separator = ", ";
            std::visit(
                [&call](const auto& value) {
                    using Value = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, std::string>) {
                        // Quotes inside the text are not escaped, so an expected entry has to hold
                        // them as they are.
                        call << '"' << value << '"';
                    } else if constexpr (std::is_same_v<Value, std::vector<std::string>>) {
                        // Only the count is logged, so two lists of the same length look alike in
                        // the log.
                        call << '[' << value.size() << " texts]";
                    } else {
                        // Takes the other kinds of argument, which must be streamable; a flag is
                        // written as true or false through boolalpha.
                        call << value;
                    }
                },
                argument);
        }
        call << ')';
        return call.str();
    }

    static std::string formatAudioCall(const audio::AudioCall& call) {
        switch (call.operation) {
            case audio::AudioOperation::PRELOAD:
                return "audio preload " + call.path;
            case audio::AudioOperation::PLAY:
                return "audio play " + call.path;
            case audio::AudioOperation::PAUSE_ALL:
                return "audio pauseAll";
            case audio::AudioOperation::RESUME_ALL:
                return "audio resumeAll";
            case audio::AudioOperation::STOP_ALL:
                return "audio stopAll";
            case audio::AudioOperation::END:
                return "audio end";
            default:
                // Operations on a single sound share this entry, which names neither the operation
                // nor the sound.
                return "audio call on one sound";
        }
    }

    static std::string formatAdCall(const ads::AdCall& call) {
        std::ostringstream text;
        text << std::boolalpha << "ads ";
        switch (call.operation) {
            case ads::AdOperation::SET_AUTO_CACHE_DELAY:
                text << "setAutoCacheDelay(" << call.delaySeconds << ')';
                break;
            case ads::AdOperation::SET_AUTO_CACHE_ENABLED:
                text << "setAutoCacheEnabled(" << call.isEnabled << ')';
                break;
            case ads::AdOperation::INIT:
                text << "init";
                break;
            case ads::AdOperation::SET_LISTENER:
                text << "setListener";
                break;
            case ads::AdOperation::CACHE:
                text << "cache " << call.name;
                break;
            case ads::AdOperation::SHOW:
                text << "show " << call.name;
                break;
            case ads::AdOperation::HIDE:
                text << "hide " << call.name;
                break;
        }
        return text.str();
    }

    // A copy of the watched values, not a reference to the director, so that a later reading can
    // be compared with it.
    struct EngineState {
        std::string windowName;
        bool hasWindow = false;
        bool isDisplayStats = false;
        float animationInterval = 0;
        bool isAnimating = false;
        bool isPopupNotify = false;
    };

    static EngineState readEngineState() {
        const engine::Director* director = engine::Director::getInstance();
        const engine::GLView* window = director->getOpenGLView();
        // Filled by position, so the order must follow the fields of EngineState. Without a window
        // the name is empty.
        return {window ? window->getViewName() : std::string(),
                window != nullptr,
                director->isDisplayStats(),
                director->getAnimationInterval(),
                director->isAnimating(),
                engine::FileUtils::getInstance()->isPopupNotify()};
    }

    // Pushes straight into the list, because add() calls this method and would recurse. It sees
    // net differences only: a switch turned on and off again between two entries leaves no trace.
    void catchUp() {
        const EngineState state = readEngineState();
        // Only a window that appears makes an entry. One that goes away is taken into the state
        // silently, so the next to appear is logged again.
        if (state.hasWindow && !engineState.hasWindow) {
            entries.push_back("engine window \"" + state.windowName + "\"");
        }
        if (state.isDisplayStats != engineState.isDisplayStats) {
            entries.push_back(state.isDisplayStats ? "engine stats on" : "engine stats off");
        }
        if (state.animationInterval != engineState.animationInterval) {
            std::ostringstream text;
            // Written as a rate: an interval of 0.5 seconds gives 1/2, and one of a sixtieth gives
            // 1/60, as the stream rounds to six digits.
            text << "engine frame interval 1/" << 1 / state.animationInterval;
            entries.push_back(text.str());
        }
        if (state.isAnimating != engineState.isAnimating) {
            entries.push_back(state.isAnimating ? "engine frame loop started"
                                                : "engine frame loop stopped");
        }
        if (state.isPopupNotify != engineState.isPopupNotify) {
            entries.push_back(state.isPopupNotify ? "engine missing-file notices on"
                                                  : "engine missing-file notices off");
        }
        // Becomes the new base for comparison; without this the same change would be logged again
        // at the next entry.
        engineState = state;
        const std::vector<audio::AudioCall>& audioCalls = audio::AudioEngine::calls();
        // Goes on from the first call not yet seen. This relies on the list only growing: if it is
        // emptied, the count is too high and new calls are missed until restart() takes the new
        // length.
        for (; audioCallsSeen < audioCalls.size(); ++audioCallsSeen) {
            entries.push_back(formatAudioCall(audioCalls[audioCallsSeen]));
        }
        const std::vector<ads::AdCall>& adCalls = ads::AdPlugin::calls();
        for (; adCallsSeen < adCalls.size(); ++adCallsSeen) {
            entries.push_back(formatAdCall(adCalls[adCallsSeen]));
        }
    }

    // Not owned, so it must outlive the log. It must not be the log itself, or a call would be
    // passed round without end.
    java::JavaSide& side;
    std::vector<std::string> entries;
    size_t audioCallsSeen = 0;
    size_t adCallsSeen = 0;
    EngineState engineState;
};
