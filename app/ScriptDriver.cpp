#include "app/ScriptDriver.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "flow/GameManager.h"
#include "host/Log.h"
#include "playfield/Frog.h"

namespace plimo {

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool ToDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == 0 && !s.empty() && std::isfinite(v);
}

bool ToInt(const std::string& s, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return end && *end == 0 && !s.empty();
}

bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    if (!ToInt(s.substr(0, x), a) || !ToInt(s.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a), h = static_cast<int>(b);
    return true;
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
            long long i;
            if (!ToInt(part, i) || i < 0 || static_cast<size_t>(i) >= cur->size()) return nullptr;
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
    // The screen and seed shape the game from its first frame: they are read before it is made.
    for (auto& [n, args] : lines) {
        if (args[0] == "screen" && args.size() == 2) {
            int w, h;
            if (!ParseSize(args[1], w, h)) {
                r = {2, name + ":" + std::to_string(n) + ": screen takes WIDTHxHEIGHT (64..8192)"};
                return r;
            }
            options_.screen = {w, h};
        } else if (args[0] == "seed" && args.size() == 2) {
            long long s;
            if (ToInt(args[1], s) && !framesRan_) options_.seed = static_cast<uint64_t>(s);
        } else if (args[0] != "screen" && args[0] != "seed") {
            break;
        }
    }
    game_ = std::make_unique<Game>(options_);
    for (auto& [n, args] : lines) {
        if (!Command(args, r)) {
            r.message = name + ":" + std::to_string(n) + ": " + r.message;
            return r;
        }
    }
    return r;
}

bool ScriptDriver::Command(const std::vector<std::string>& a, Result& r) {
    auto bad = [&](const std::string& why) {
        r = {2, why};
        return false;
    };
    auto fail = [&](const std::string& why) {
        r = {1, why};
        return false;
    };
    const std::string& c = a[0];
    host::Input& input = game_->engine().input;
    if (c == "seed") {
        long long s;
        if (a.size() != 2 || !ToInt(a[1], s)) return bad("seed takes a number");
        game_->engine().random.Seed(static_cast<uint64_t>(s));
    } else if (c == "screen") {
        if (framesRan_) return bad("screen must come before the first frame");
    } else if (c == "frametime") {
        double s;
        if (a.size() != 2 || !ToDouble(a[1], s) || s <= 0 || s > 1) return bad("frametime takes seconds in (0, 1]");
        frameTime_ = s;
    } else if (c == "frames") {
        long long n;
        if (a.size() != 2 || !ToInt(a[1], n) || n < 0 || n > 10'000'000) return bad("frames takes a count");
        RunFrames(static_cast<int>(n));
    } else if (c == "wait") {
        double s;
        if (a.size() != 2 || !ToDouble(a[1], s) || s < 0 || s > 100000) return bad("wait takes seconds");
        RunFrames(static_cast<int>(std::lround(s / frameTime_)));
    } else if (c == "press" || c == "move") {
        double x, y;
        if (a.size() != 3 || !ToDouble(a[1], x) || !ToDouble(a[2], y)) return bad(c + " takes X Y in screen pixels");
        if (c == "press") input.QueuePress({static_cast<float>(x), static_cast<float>(y)});
        else input.QueueMove({static_cast<float>(x), static_cast<float>(y)});
    } else if (c == "release") {
        input.QueueRelease();
    } else if (c == "drag") {
        double x1, y1, x2, y2, s = 0.3;
        if ((a.size() != 5 && a.size() != 6) || !ToDouble(a[1], x1) || !ToDouble(a[2], y1) || !ToDouble(a[3], x2) ||
            !ToDouble(a[4], y2) || (a.size() == 6 && (!ToDouble(a[5], s) || s < 0 || s > 60)))
            return bad("drag takes X1 Y1 X2 Y2 [SECONDS]");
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
        if (a.size() != 2 || a[1] != "back") return bad("key takes 'back'");
        input.QueueBack();
        RunFrames(1);
    } else if (c == "focus") {
        if (a.size() != 2 || (a[1] != "off" && a[1] != "on")) return bad("focus takes 'off' or 'on'");
        game_->SetFocus(a[1] == "on");
    } else if (c == "click") {
        if (a.size() != 2) return bad("click takes a button name");
        host::ui::Button* b = game_->FindClickableButton(a[1]);
        if (!b) {
            std::string visible;
            for (auto& n : game_->ClickableButtonNames()) visible += (visible.empty() ? "" : ", ") + n;
            return fail("click: no visible, interactable button '" + a[1] + "' (clickable now: " +
                        (visible.empty() ? "none" : visible) + ")");
        }
        host::Vec2 at = b->object().GetComponent<host::ui::RectTransform>()->ScreenRect().Center();
        input.QueuePress(at);
        RunFrames(1);
        input.QueueRelease();
        RunFrames(1);
    } else if (c == "stage") {
        long long n;
        if (a.size() != 2 || !ToInt(a[1], n) || n < 1 || n > 3999) return bad("stage takes a number from 1 to 3999");
        game_->gm().SetSelectedStage(static_cast<int>(n));
        game_->gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
    } else if (c == "skin") {
        // Wears a skin as the skin screen's select button does, owned or not:
        // a shortcut past the shop for looking at every skin.
        long long n;
        if (a.size() != 2 || !ToInt(a[1], n) || n < 0 || n >= GameManager::SKIN_MAX_COUNT)
            return bad("skin takes a skin number from 0 to " + std::to_string(GameManager::SKIN_MAX_COUNT - 1));
        game_->gm().SelectSkin(static_cast<int>(n));
    } else if (c == "teleport") {
        // A test shortcut past the climb: puts the flying frog somewhere, with a velocity.
        double x, y, vx = 0, vy = 0;
        if ((a.size() != 3 && a.size() != 5) || !ToDouble(a[1], x) || !ToDouble(a[2], y) ||
            (a.size() == 5 && (!ToDouble(a[3], vx) || !ToDouble(a[4], vy))) || std::fabs(x) > 1e4 || std::fabs(y) > 1e5 ||
            std::fabs(vx) > 1e3 || std::fabs(vy) > 1e3)
            return bad("teleport takes X Y [VX VY] in world units");
        Frog& f = game_->frog();
        f.object().SetPosition({static_cast<float>(x), static_cast<float>(y), f.object().Position().z});
        if (f.rb) f.rb->SetVelocity({static_cast<float>(vx), static_cast<float>(vy)});
    } else if (c == "dump") {
        out_ << game_->Dump().dump() << "\n";
        out_.flush();
    } else if (c == "expect") {
        if (a.size() != 4) return bad("expect takes PATH OP VALUE");
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
        bool known = false;
        for (const char* op : ops) known = known || a[2] == op;
        if (!known) return bad("expect: unknown comparison '" + a[2] + "'");
        nlohmann::json d = game_->Dump();
        const nlohmann::json* v = FindPath(d, a[1]);
        if (!v) return fail("expect " + a[1] + ": no such field in the dump");
        std::string why;
        if (!Compare(*v, a[2], a[3], why)) return fail("expect " + a[1] + ": " + why);
    } else if (c == "screenshot") {
        if (a.size() != 2) return bad("screenshot takes a file name");
        if (!game_->engine().renderer) return fail("screenshot: this run draws nothing");
        game_->engine().Render();
        if (!game_->engine().renderer->SaveScreenshot(a[1])) return fail("screenshot: cannot write '" + a[1] + "'");
    } else {
        return bad("unknown command '" + c + "'");
    }
    return true;
}

}  // namespace plimo
