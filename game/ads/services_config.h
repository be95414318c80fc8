#pragma once
// ServicesConfig: the build settings of the outside services, read from
// assets/config/services.json: the advertising network's application and unit
// identifiers (production and the network's published test set), the house
// network's fill and load time per ad kind, the attribution developer key, the
// callback receiver's name and the application's package name, the analytics
// event tokens and the size at which the analytics file rotates.
//
// Promises:
// - ParseServicesConfig checks every identifier, key and token against its form
//   and fails with "FILE: KEY: what is wrong" naming the first bad key (dotted
//   path, "ads.production.appId"); secrets are never quoted in the message.
// - Identifiers: "ca-app-pub-" + 16 digits, then "~" + 10 digits for an
//   application, "/" + 10 digits for a unit. Key: 22 letters and digits.
//   Tokens: 6 lower-case letters and digits.
// - The QA overrides (launcher flags) replace the file's fill and load time of
//   both kinds; CurrentServicesConfig() applies them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace game {

struct AdUnitIds {
  std::string appId;
  std::string rewardedUnitId;
  std::string interstitialUnitId;
};

struct AdKindTuning {
  double fill = 1.0;     // chance that a load fills, 0..1
  double latency = 0.5;  // seconds from load to loaded (unscaled game time)
};

struct ServicesConfig {
  bool isTestAd = false;
  AdUnitIds production;
  AdUnitIds test;
  AdKindTuning interstitial;
  AdKindTuning rewarded;
  double interstitialCloseAfter = 2.0;
  double rewardedCountdown = 5.0;
  std::string attributionDevKey;
  std::string callbackReceiver;
  std::string appPackage;
  std::string interstitialToken;
  std::string rewardedToken;
  std::size_t analyticsRotateBytes = 1u << 20;

  const AdUnitIds& ids() const { return isTestAd ? test : production; }
};

bool IsAppId(std::string_view s);
bool IsUnitId(std::string_view s);
bool IsDevKey(std::string_view s);
bool IsEventToken(std::string_view s);

engine::Result<ServicesConfig> ParseServicesConfig(const std::string& text, const std::string& file);
std::string ServicesConfigPath(const std::string& assetsDir);

// Reads and checks the file; on success it becomes the current configuration.
engine::Result<void> LoadServicesConfig(const std::string& assetsDir);
// The current configuration (loaded from the current engine's assets on first
// use; a bad file is logged and leaves the built-in defaults, which show no ads),
// with the QA overrides applied.
const ServicesConfig& CurrentServicesConfig();
// Whether the current configuration came from a good file.
bool ServicesConfigValid();

struct AdOverrides {
  std::optional<double> fill;
  std::optional<double> latency;
};
void SetAdOverrides(AdOverrides o);
// Makes `c` the loaded configuration, as if read from a good file.
void SetServicesConfigForTests(const ServicesConfig& c);
// Forgets the loaded file and the overrides.
void ResetServicesConfigForTests();

// The attribution key as it may appear in a log: its first four characters.
std::string MaskedKey(std::string_view key);

}  // namespace game
