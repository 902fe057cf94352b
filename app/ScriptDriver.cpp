#include "app/ScriptDriver.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"

#include "flow/DebugConsole.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/GameManager.h"
#include "flow/IAPManger.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "services/SandboxStore.h"

namespace plimo {

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Limits of the driver's arguments, beyond which a script is surely wrong.
constexpr double MIN_FRAME_TIME = 0.001, MAX_FRAME_TIME = 1;  // (seconds)
constexpr double MAX_WAIT = 100000;                           // (seconds)
constexpr double MAX_DRAG_TIME = 60;                          // (seconds)
constexpr double MAX_PIXEL = 100000;                          // screen pixels, either way from the origin
constexpr int64_t MAX_STAGE = 3999;
constexpr int CONFIG_WAIT_SECONDS = 10;                       // (the machine's seconds) `config wait` waits at most

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Any finite number, for an expect's value.
bool ToDouble(const std::string& s, double& v) {
    return ParseNumber(s, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), v);
}

}  // namespace

const nlohmann::json* FindPath(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* cur = &root;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '.')) {
        if (cur->is_object()) {
            auto it = cur->find(part);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            int64_t i;
            if (!ParseWhole(part, 0, INT64_MAX, i) || static_cast<uint64_t>(i) >= cur->size()) return nullptr;
            cur = &(*cur)[static_cast<size_t>(i)];
        } else {
            return nullptr;
        }
    }
    return cur;
}

ScriptDriver::ScriptDriver(std::ostream& out, GameOptions base)
    : out_(out), options_(std::move(base)), frameTime_(host::HEADLESS_FRAME_TIME) {}

void ScriptDriver::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        game_->Frame(frameTime_, renderEveryFrame_);
        framesRan_ = true;
        if (onFrame) onFrame(*game_);
    }
}

bool ScriptDriver::Compare(const nlohmann::json& a, const std::string& op, const std::string& expected,
                           std::string& why) {
    double ev;
    int cmp;
    if (a.is_number() && ToDouble(expected, ev)) {
        double av = a.get<double>();
        // Dumped floats are single precision: compare at that resolution.
        double tol = 1e-6 * std::max(1.0, std::fabs(ev));
        cmp = std::fabs(av - ev) <= tol ? 0 : (av < ev ? -1 : 1);
    } else if (a.is_boolean() && (expected == "true" || expected == "false")) {
        cmp = a.get<bool>() == (expected == "true") ? 0 : 1;
        if (op != "==" && op != "!=") {
            why = "booleans compare only with == and !=";
            return false;
        }
    } else if (a.is_string()) {
        std::string av = a.get<std::string>();
        cmp = av == expected ? 0 : (av < expected ? -1 : 1);
    } else {
        cmp = a.dump() == expected ? 0 : 1;
        if (op != "==" && op != "!=") {
            why = "only == and != apply to this value";
            return false;
        }
    }
    bool ok = op == "==" ? cmp == 0 : op == "!=" ? cmp != 0 : op == "<" ? cmp < 0 : op == "<=" ? cmp <= 0
            : op == ">" ? cmp > 0 : op == ">=" ? cmp >= 0 : false;
    if (!ok) why = "expected " + op + " " + expected + ", got " + a.dump();
    return ok;
}

ScriptDriver::Result ScriptDriver::Run(const std::string& text, const std::string& name) {
    Result r;
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    {
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            size_t hash = line.find('#');
            if (hash != std::string::npos) line.resize(hash);
            auto args = Split(line);
            if (!args.empty()) lines.emplace_back(n, std::move(args));
        }
    }
    // Every line is checked before the game is made: a malformed script runs nothing.
    bool heading = true;  // only screen, seed, splash and replay so far
    for (auto& [n, args] : lines) {
        if (!Command(args, r, false)) {
            r.message = name + ":" + std::to_string(n) + ": " + r.message;
            return r;
        }
        // The splash is the game's first scene: it is asked for before the
        // game is made, so only at the head of the script.
        if (args[0] == "splash" && !heading) {
            r = {2, name + ":" + std::to_string(n) +
                        ": splash must come at the head of the script (only screen and seed before it)"};
            return r;
        }
        // So is the recorder, which rides on the play camera from the start.
        if (args[0] == "replay" && !heading) {
            r = {2, name + ":" + std::to_string(n) +
                        ": replay must come at the head of the script (only screen, seed and splash before it)"};
            return r;
        }
        heading = heading && (args[0] == "screen" || args[0] == "seed" || args[0] == "splash" || args[0] == "replay");
    }
    // The screen, the seed and the splash shape the game from its first
    // frame: they are read before it is made.
    for (auto& [n, args] : lines) {
        if (args[0] == "screen") ParseScreenSize(args[1], options_.screen.width, options_.screen.height);
        else if (args[0] == "seed") ParseSeed(args[1], options_.seed);
        else if (args[0] == "splash") options_.splash = args[1] == "on";
        else if (args[0] == "replay") options_.replay = args[1] == "on";
        else break;
    }
    game_ = std::make_unique<Game>(options_);
    if (game_->Refused()) {
        r = {2, "plimo: " + game_->RefusalMessage()};
        game_.reset();
        return r;
    }
    for (auto& [n, args] : lines) {
        if (!Command(args, r, true)) {
            r.message = name + ":" + std::to_string(n) + ": " + r.message;
            return r;
        }
    }
    return r;
}

bool ScriptDriver::Command(const std::vector<std::string>& a, Result& r, bool run) {
    auto bad = [&](const std::string& why) {
        r = {2, why};
        return false;
    };
    auto fail = [&](const std::string& why) {
        r = {1, why};
        return false;
    };
    const std::string& c = a[0];
    // The arguments after the command, as the script wrote them, for a message.
    std::string given;
    for (size_t i = 1; i < a.size(); ++i) given += (i > 1 ? " " : "") + a[i];
    auto takes = [&](const std::string& what) {
        return bad(c + " takes " + what + (a.size() > 1 ? ", not " + Quoted(given) : ", and got nothing"));
    };
    auto pixels = [&](const std::string& s, double& v) { return ParseNumber(s, -MAX_PIXEL, MAX_PIXEL, v); };
    const std::string pixelsAre = "in screen pixels, each within " + std::to_string(int(MAX_PIXEL)) + " of 0";

    // While the splash runs the game scene does not exist yet: what needs it waits for it.
    static const char* const NEEDS_SCENE[] = {"console", "appraise", "stage", "skin", "teleport",
                                              "ads",     "store",    "buy",   "restore"};
    if (run && !game_->SceneLoaded())
        for (const char* needs : NEEDS_SCENE)
            if (c == needs)
                return fail(c + ": the game scene is not made yet (the splash shows; run frames until dump's "
                                "splash is COVER_FADE or null)");

    if (c == "splash" || c == "replay") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return takes("'on' or 'off'");
    } else if (c == "seed") {
        uint64_t seed;
        if (a.size() != 2 || !ParseSeed(a[1], seed)) return takes("a whole number from 0 to 18446744073709551615");
        if (run) game_->Seed(seed);
    } else if (c == "screen") {
        int w, h;
        if (a.size() != 2 || !ParseScreenSize(a[1], w, h))
            return takes(SCREEN_SIZE_RULE);
        if (run && framesRan_) return bad("screen must come before the first frame");
    } else if (c == "frametime") {
        double s;
        if (a.size() != 2 || !ParseNumber(a[1], MIN_FRAME_TIME, MAX_FRAME_TIME, s))
            return takes("seconds from 0.001 to 1");
        if (run) frameTime_ = s;
    } else if (c == "frames") {
        int64_t n;
        if (a.size() != 2 || !ParseWhole(a[1], 0, MAX_FRAMES, n))
            return takes("a count of frames from 0 to " + std::to_string(MAX_FRAMES));
        if (run) RunFrames(static_cast<int>(n));
    } else if (c == "wait") {
        double s;
        if (a.size() != 2 || !ParseNumber(a[1], 0, MAX_WAIT, s)) return takes("seconds from 0 to 100000");
        if (run) RunFrames(static_cast<int>(std::lround(s / frameTime_)));
    } else if (c == "press" || c == "move") {
        double x, y;
        if (a.size() != 3 || !pixels(a[1], x) || !pixels(a[2], y)) return takes("X Y " + pixelsAre);
        if (!run) return true;
        if (c == "press") game_->engine().input.QueuePress({static_cast<float>(x), static_cast<float>(y)});
        else game_->engine().input.QueueMove({static_cast<float>(x), static_cast<float>(y)});
    } else if (c == "release") {
        if (a.size() != 1) return takes("nothing");
        if (run) game_->engine().input.QueueRelease();
    } else if (c == "drag") {
        double x1, y1, x2, y2, s = 0.3;
        if ((a.size() != 5 && a.size() != 6) || !pixels(a[1], x1) || !pixels(a[2], y1) || !pixels(a[3], x2) ||
            !pixels(a[4], y2) || (a.size() == 6 && !ParseNumber(a[5], 0, MAX_DRAG_TIME, s)))
            return takes("X1 Y1 X2 Y2 " + pixelsAre + ", and SECONDS from 0 to 60");
        if (!run) return true;
        host::Input& input = game_->engine().input;
        input.QueuePress({static_cast<float>(x1), static_cast<float>(y1)});
        RunFrames(1);
        int steps = std::max(1, static_cast<int>(std::lround(s / frameTime_)));
        for (int i = 1; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            input.QueueMove({static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t)});
            RunFrames(1);
        }
        input.QueueRelease();
        RunFrames(1);
    } else if (c == "key") {
        if (a.size() != 2 || (a[1] != "back" && a[1] != "f12")) return takes("'back' or 'f12'");
        if (!run) return true;
        if (a[1] == "back") game_->engine().input.QueueBack();
        else game_->engine().input.QueueConsoleKey();
        RunFrames(1);
    } else if (c == "console") {
        if (a.size() != 2 || (a[1] != "off" && a[1] != "on")) return takes("'on' or 'off'");
        if (run) game_->console().SetShown(a[1] == "on");
    } else if (c == "share") {
        // What the share sheet does with the next share: report a failure
        // (as a phone's does when the player cancels it) or go through.
        if (a.size() != 2 || (a[1] != "fail" && a[1] != "ok")) return takes("'fail' or 'ok'");
        if (run) game_->engine().shareSheet->failNext = a[1] == "fail";
    } else if (c == "appraise") {
        // The rating prompt's "rate it", without the prompt.
        if (a.size() != 1) return takes("nothing");
        if (run) game_->AppraiseFromDriver();
    } else if (c == "config") {
        // The configuration comes from a server on another thread, in the
        // machine's time rather than the script's frames: a script that needs
        // it waits for it here instead of guessing a number of frames.
        if (a.size() != 2 || a[1] != "wait") return takes("'wait'");
        if (!run) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(CONFIG_WAIT_SECONDS);
        while (!game_->vosk().Fetched()) {
            if (std::chrono::steady_clock::now() > until)
                return fail("config wait: no configuration arrived within " + std::to_string(CONFIG_WAIT_SECONDS) +
                            " s (is --config-url set and its server answering?)");
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (c == "focus") {
        if (a.size() != 2 || (a[1] != "off" && a[1] != "on")) return takes("'off' or 'on'");
        if (run) game_->SetFocus(a[1] == "on");
    } else if (c == "click") {
        if (a.size() != 2) return takes("a button name");
        if (!run) return true;
        host::ui::Button* b = game_->FindClickableButton(a[1]);
        if (!b) {
            std::string visible;
            for (auto& n : game_->ClickableButtonNames()) visible += (visible.empty() ? "" : ", ") + n;
            return fail("click: no visible, interactable button '" + a[1] + "' (clickable now: " +
                        (visible.empty() ? "none" : visible) + ")");
        }
        host::Input& input = game_->engine().input;
        host::Vec2 at = b->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
        input.QueuePress(at);
        RunFrames(1);
        input.QueueRelease();
        RunFrames(1);
    } else if (c == "stage") {
        int64_t n;
        if (a.size() != 2 || !ParseWhole(a[1], 1, MAX_STAGE, n)) return takes("a number from 1 to 3999");
        if (!run) return true;
        // A stage clear ends only through its continue button and the Moon's
        // return to the start: a stage set up in the middle of it would wait
        // for a Moon that never comes, with isReady false for good.
        if (game_->gm().playerState() == PlayerState::STAGECLEAR)
            return fail("stage: the stage clear is still running (state STAGECLEAR); click continue and wait until "
                        "state is READY and isReady is true, or click home, then choose a stage");
        game_->gm().SetEndlessMode(false);
        game_->gm().SetSelectedStage(static_cast<int>(n));
        game_->gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
    } else if (c == "skin") {
        // Wears a skin as the skin screen's select button does, owned or not:
        // a shortcut past the shop for looking at every skin.
        int64_t n;
        if (a.size() != 2 || !ParseWhole(a[1], 0, GameManager::SKIN_MAX_COUNT - 1, n))
            return takes("a skin number from 0 to " + std::to_string(GameManager::SKIN_MAX_COUNT - 1));
        if (run) game_->gm().SelectSkin(static_cast<int>(n));
    } else if (c == "tutorial") {
        // Stage five's free skin tutorial counts as seen on this installation,
        // for scripts that pass stage five on their way to something else.
        if (a.size() != 2 || a[1] != "seen") return takes("'seen'");
        if (run) {
            game_->prefs().SetInt(FreeSkinTutorial::STORED_FLAG, 1);
            game_->prefs().Flush();
        }
    } else if (c == "teleport") {
        // A test shortcut past the climb: puts the flying frog somewhere, with a velocity.
        double x, y, vx = 0, vy = 0;
        if ((a.size() != 3 && a.size() != 5) || !ParseNumber(a[1], -1e4, 1e4, x) || !ParseNumber(a[2], -1e5, 1e5, y) ||
            (a.size() == 5 && (!ParseNumber(a[3], -1e3, 1e3, vx) || !ParseNumber(a[4], -1e3, 1e3, vy))))
            return takes("X Y [VX VY] in world units (|X| <= 10000, |Y| <= 100000, speeds <= 1000)");
        if (!run) return true;
        Frog& f = game_->frog();
        f.object().SetPosition({static_cast<float>(x), static_cast<float>(y), f.object().Position().z});
        if (f.rb) f.rb->SetVelocity({static_cast<float>(vx), static_cast<float>(vy)});
    } else if (c == "ads") {
        // The desktop ad network: the device's network, the network's fill,
        // what the next rewarded video does, and loads finished at once.
        static const char* outcomes[] = {"player", "complete", "skip", "never"};
        bool onOff = a.size() == 3 && (a[1] == "network" || a[1] == "fill") && (a[2] == "on" || a[2] == "off");
        int outcome = -1;
        for (int i = 0; i < 4 && a.size() == 3 && a[1] == "video"; ++i)
            if (a[2] == outcomes[i]) outcome = i;
        bool load = a.size() == 2 && a[1] == "load";
        if (!onOff && outcome < 0 && !load)
            return takes("network on|off, fill on|off, video complete|skip|never|player, or load");
        if (!run) return true;
        DesktopAdNetwork& net = game_->adNetwork();
        if (load) net.FinishLoads();
        else if (outcome >= 0) net.nextVideo = static_cast<VideoOutcome>(outcome);
        else if (a[1] == "network") net.SetOnline(a[2] == "on");
        else net.fill = a[2] == "on";
    } else if (c == "store") {
        // The sandbox store: what the next purchase's sheet (or restore) does,
        // and its start run again, succeeding or failing.
        StoreOutcome outcome;
        bool next = a.size() == 3 && a[1] == "next" && ParseStoreOutcome(a[2], outcome);
        bool init = a.size() == 3 && a[1] == "init" && (a[2] == "ok" || a[2] == "fail");
        if (!next && !init)
            return takes("next success|cancel|player|<failure reason> (purchasingUnavailable, existingPurchasePending, "
                         "productUnavailable, signatureInvalid, userCancelled, paymentDeclined, duplicateTransaction, "
                         "unknown), or init ok|fail");
        if (!run) return true;
        if (next) game_->store().nextOutcome = outcome;
        else game_->store().Reinitialise(a[2] == "ok");
    } else if (c == "buy") {
        // The coin shop's buy button for a product (any id: an unknown one is the store's to refuse).
        if (a.size() != 2) return takes("a product id");
        if (run) game_->iap().Purchase(a[1]);
    } else if (c == "restore") {
        if (a.size() != 1) return takes("nothing");
        if (run) game_->iap().Restore();
    } else if (c == "native") {
        // A raw message from the native side, as the phone's libraries send
        // them: OBJECT METHOD and the rest of the line as the message.
        if (a.size() < 3) return takes("OBJECT METHOD [MESSAGE...]");
        if (!run) return true;
        std::string message;
        for (size_t i = 3; i < a.size(); ++i) message += (i > 3 ? " " : "") + a[i];
        game_->engine().native.Deliver(a[1], a[2], message);
    } else if (c == "dump") {
        if (a.size() != 1) return takes("nothing");
        if (!run) return true;
        // What the dump says of the disk is what the writers have done
        // with everything asked of them so far.
        game_->SettleDisk();
        out_ << game_->Dump().dump() << "\n";
        out_.flush();
    } else if (c == "expect") {
        if (a.size() != 4) return takes("PATH OP VALUE");
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
        bool known = false;
        for (const char* op : ops) known = known || a[2] == op;
        if (!known) return bad("expect: unknown comparison '" + a[2] + "'");
        if (!run) return true;
        game_->SettleDisk();
        nlohmann::json d = game_->Dump();
        const nlohmann::json* v = FindPath(d, a[1]);
        if (!v) return fail("expect " + a[1] + ": no such field in the dump");
        std::string why;
        if (!Compare(*v, a[2], a[3], why)) return fail("expect " + a[1] + ": " + why);
    } else if (c == "screenshot") {
        if (a.size() != 2) return takes("a file name");
        if (!run) return true;
        if (!game_->engine().renderer) return fail("screenshot: this run draws nothing");
        game_->engine().Render();
        if (!game_->engine().renderer->SaveScreenshot(a[1])) return fail("screenshot: cannot write '" + a[1] + "'");
    } else {
        return bad("unknown command '" + c + "'");
    }
    return true;
}

}  // namespace plimo
