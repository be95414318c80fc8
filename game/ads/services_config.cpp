/*
 * Turns the JSON settings into one checked configuration held in a single static state.
 * ParseServicesConfig reads the text through Reader, which keeps the first error and skips the
 * remaining reads; LoadServicesConfig stores the result, and Recompute lays the overrides over it
 * to form what CurrentServicesConfig returns. The first use loads the file if nothing has been
 * loaded yet. Code that changes loaded or overrides must call Recompute or reset the whole state,
 * or current goes stale. The state has no lock, so its users must share one thread.
 */
#include "game/ads/services_config.h"

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"

namespace game {
namespace {

// loaded without valid marks a remembered failure holding defaults; neither set means that no load
// has succeeded or been given up yet.
struct State {
  std::optional<ServicesConfig> loaded;
  bool valid = false;
  AdOverrides overrides;
  ServicesConfig current;  // loaded + overrides
};

State& S() {
  static State s;
  return s;
}

bool AllDigits(std::string_view s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "ca-app-pub-" + 16 digits + sep + 10 digits.
bool NetworkId(std::string_view s, char sep) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  if (!s.starts_with(kPrefix)) return false;
  s.remove_prefix(kPrefix.size());
  // 27 is 16 digits, the separator at index 16 and 10 digits from index 17; testing the length
  // first keeps those accesses in range.
  return s.size() == 27 && AllDigits(s.substr(0, 16), 16) && s[16] == sep && AllDigits(s.substr(17), 10);
}

bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

class Reader {
 public:
  Reader(const nlohmann::json& root, std::string file) : root_(root), file_(std::move(file)) {}

  bool failed() const { return failed_; }
  // The first bad key's message.
  const std::string& error() const { return error_; }

  // Walks a dotted path: "ads.test.appId" steps from the root through "ads" and "test" to the
  // value. A missing part or a non-object on the way gives null, and contains comes first because
  // the const operator[] needs an existing key.
  const nlohmann::json* At(const std::string& path) {
    const nlohmann::json* j = &root_;
    size_t from = 0;
    while (from <= path.size()) {
      size_t dot = path.find('.', from);
      std::string part = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
      if (!j->is_object() || !j->contains(part)) return nullptr;
      j = &(*j)[part];
      if (dot == std::string::npos) break;
      from = dot + 1;
    }
    return j;
  }

  bool Fail(const std::string& key, const std::string& what) {
    if (!failed_) error_ = file_ + ": " + key + ": " + what;
    failed_ = true;
    return false;
  }

  // A string that must pass `ok`; `form` says what was expected. The value itself
  // is never quoted: some of these are secrets.
  bool Str(const std::string& key, bool (*ok)(std::string_view), const char* form, std::string& out) {
    if (failed_) return false;
    const nlohmann::json* j = At(key);
    if (!j) return Fail(key, "missing");
    if (!j->is_string()) return Fail(key, "expected a string");
    const std::string& v = j->get_ref<const std::string&>();
    // out is written only after this check, so a rejected value leaves it as it was; a null ok
    // accepts any string.
    if (ok && !ok(v)) return Fail(key, std::string("malformed: expected ") + form);
    out = v;
    return true;
  }

  bool Num(const std::string& key, double lo, double hi, double& out, bool optional = true) {
    if (failed_) return false;
    const nlohmann::json* j = At(key);
    // An absent optional key counts as success and leaves the default in out.
    if (!j) return optional ? true : Fail(key, "missing");
    if (!j->is_number()) return Fail(key, "expected a number");
    double v = j->get<double>();
    if (!(v >= lo && v <= hi))
      return Fail(key, "out of range " + nlohmann::json(lo).dump() + ".." + nlohmann::json(hi).dump());
    out = v;
    return true;
  }

  bool Bool(const std::string& key, bool& out) {
    if (failed_) return false;
    const nlohmann::json* j = At(key);
    if (!j) return true;
    if (!j->is_boolean()) return Fail(key, "expected true or false");
    out = j->get<bool>();
    return true;
  }

 private:
  const nlohmann::json& root_;
  std::string file_;
  std::string error_;
  bool failed_ = false;
};

bool NonEmptyName(std::string_view s) {
  if (s.empty() || s.size() > 128) return false;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and pass for
  // control characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool PackageName(std::string_view s) {
  // Dotted segments of letters, digits and underscores, as a phone package is named.
  if (s.empty() || s.size() > 128 || s.front() == '.' || s.back() == '.') return false;
  bool dot = false;
  for (char c : s) {
    if (c == '.') {
      if (dot) return false;
      dot = true;
      continue;
    }
    dot = false;
    if (!IsAlnum(c) && c != '_') return false;
  }
  // The loop and the end checks rule out empty segments; this asks for at least two, so "game"
  // fails and "com.example.game" passes.
  return s.find('.') != std::string_view::npos;
}

void Recompute() {
  State& s = S();
  // Starting again from loaded lets a withdrawn override give the file's value back: a fill of 0.8
  // overridden by 0 returns to 0.8 once the override is empty.
  s.current = s.loaded ? *s.loaded : ServicesConfig{};
  for (AdKindTuning* k : {&s.current.interstitial, &s.current.rewarded}) {
    if (s.overrides.fill) k->fill = *s.overrides.fill;
    if (s.overrides.latency) k->latency = *s.overrides.latency;
  }
}

}  // namespace

bool IsAppId(std::string_view s) { return NetworkId(s, '~'); }
bool IsUnitId(std::string_view s) { return NetworkId(s, '/'); }
bool IsDevKey(std::string_view s) {
  if (s.size() != 22) return false;
  for (char c : s)
    if (!IsAlnum(c)) return false;
  return true;
}
bool IsEventToken(std::string_view s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!IsLowerAlnum(c)) return false;
  return true;
}

std::string MaskedKey(std::string_view key) {
  return std::string(key.substr(0, 4)).append("…");
}

engine::Result<ServicesConfig> ParseServicesConfig(const std::string& text, const std::string& file) {
  // The false argument turns off exceptions; bad text comes back as a discarded value.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object())
    return engine::MakeError(engine::Errc::Invalid, file + ": not a JSON object");
  ServicesConfig c;
  Reader r(root, file);
  r.Bool("ads.isTestAd", c.isTestAd);
  // Both sets must be well formed whichever one isTestAd selects.
  for (auto [set, name] : {std::pair{&c.production, "production"}, std::pair{&c.test, "test"}}) {
    const std::string base = std::string("ads.") + name + ".";
    r.Str(base + "appId", IsAppId, "ca-app-pub-<16 digits>~<10 digits>", set->appId);
    r.Str(base + "rewardedUnitId", IsUnitId, "ca-app-pub-<16 digits>/<10 digits>", set->rewardedUnitId);
    r.Str(base + "interstitialUnitId", IsUnitId, "ca-app-pub-<16 digits>/<10 digits>", set->interstitialUnitId);
  }
  r.Num("ads.houseNetwork.interstitial.fill", 0, 1, c.interstitial.fill);
  r.Num("ads.houseNetwork.interstitial.latency", 0, 600, c.interstitial.latency);
  r.Num("ads.houseNetwork.rewarded.fill", 0, 1, c.rewarded.fill);
  r.Num("ads.houseNetwork.rewarded.latency", 0, 600, c.rewarded.latency);
  r.Num("ads.houseNetwork.interstitialCloseAfter", 0, 600, c.interstitialCloseAfter);
  r.Num("ads.houseNetwork.rewardedCountdown", 0, 600, c.rewardedCountdown);
  r.Str("attribution.devKey", IsDevKey, "22 letters and digits", c.attributionDevKey);
  r.Str("attribution.callbackReceiver", NonEmptyName, "an object name", c.callbackReceiver);
  r.Str("attribution.appId", PackageName, "a package name such as com.example.game", c.appPackage);
  r.Str("analytics.interstitialToken", IsEventToken, "6 lower-case letters and digits", c.interstitialToken);
  r.Str("analytics.rewardedToken", IsEventToken, "6 lower-case letters and digits", c.rewardedToken);
  // Num writes a double, so the size goes through one: an absent key keeps the default, and 2048.7
  // is cut to 2048.
  double rotate = static_cast<double>(c.analyticsRotateBytes);
  r.Num("analytics.rotateBytes", 1024, 1 << 30, rotate);
  c.analyticsRotateBytes = static_cast<size_t>(rotate);
  if (r.failed()) return engine::MakeError(engine::Errc::Invalid, r.error());
  return c;
}

std::string ServicesConfigPath(const std::string& assetsDir) { return assetsDir + "/config/services.json"; }

engine::Result<void> LoadServicesConfig(const std::string& assetsDir) {
  const std::string path = ServicesConfigPath(assetsDir);
  auto text = engine::ReadRegularFile(path);
  State& s = S();
  // Dropped before the outcome is known, so a failed load falls back to defaults instead of
  // keeping the previous file.
  s.loaded.reset();
  s.valid = false;
  engine::Result<void> result;
  if (!text) {
    result = engine::MakeError(text.code(), path + ": cannot read the file");
  } else if (auto c = ParseServicesConfig(*text, path)) {
    s.loaded = std::move(*c);
    s.valid = true;
  } else {
    result = c.error();
  }
  Recompute();
  return result;
}

const ServicesConfig& CurrentServicesConfig() {
  State& s = S();
  // Tries again after a failed LoadServicesConfig, but not after a failure met here, which fills
  // loaded. The reference returned refers to the static state and shows later changes.
  if (!s.loaded && !s.valid) {
    engine::Engine* eng = engine::Engine::Current();
    auto loaded = eng ? LoadServicesConfig(eng->assetsDir())
                      : engine::MakeError(engine::Errc::Failed, "services: no engine to read the configuration from");
    if (!loaded) {
      engine::LogError(loaded.error().message);
      // Remember the failure, so the log says it once.
      s.loaded = ServicesConfig{};
      Recompute();
    }
  }
  return s.current;
}

bool ServicesConfigValid() {
  // Called for its first-use load; otherwise valid would be false before anything was read.
  CurrentServicesConfig();
  return S().valid;
}

void SetAdOverrides(AdOverrides o) {
  S().overrides = o;
  Recompute();
}

void SetServicesConfigForTests(const ServicesConfig& c) {
  S().loaded = c;
  S().valid = true;
  Recompute();
}

// With loaded empty and valid false, the next CurrentServicesConfig reads the file again.
void ResetServicesConfigForTests() { S() = State{}; }

}  // namespace game
