#pragma once
// The consent platform: stored consent information, request parameters with debug settings, the update of the
// consent information, the consent form when one is required, and whether ads may be requested. The player's
// answer is kept in storage (a file in the data folder) between launches.
//
// | region | stored answer | form required (simulation) | status after an update | can request ads |
// |--------|---------------|----------------------------|------------------------|-----------------|
// | EEA    | none          | yes                        | Required               | no              |
// | EEA    | none          | no                         | NotRequired            | yes             |
// | EEA    | any           | -                          | Obtained               | yes             |
// | other  | -             | -                          | NotRequired            | yes             |
// Before the first update of a launch (or after a failed one) the status is Unknown: ads may be requested only
// with a stored answer. Debug settings count only on a test device (its hashed id listed), as on the real platform.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace sdk {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class ConsentAnswer { Consent, DoNotConsent };

const char* ConsentStatusName(ConsentStatus status);
const char* ConsentAnswerName(ConsentAnswer answer);

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  std::optional<ConsentDebugSettings> debugSettings;  // none: default parameters
};

struct FormError {
  int errorCode = 0;
  std::string message;
};
using FormErrorCallback = std::function<void(std::optional<FormError>)>;

// Section "consent" of the simulation file.
struct ConsentSimulation {
  bool eea = false;
  bool formRequired = true;
  std::string deviceHashedId = "5A1E7C0DE5A1E7C0DE5A1E7C0DE5A1E7";
  double updateSeconds = 0.3;
  double formLoadSeconds = 0.4;
  bool updateError = false;
  bool formError = false;
  // Headless runs: the form answers itself after answerSeconds. None: a person answers in the window.
  std::optional<ConsentAnswer> autoAnswer;
  double answerSeconds = 1.5;
};

class ConsentPlatform : public engine::EngineSystem {
 public:
  static ConsentPlatform& Current();
  void Configure(const ConsentSimulation& settings) { settings_ = settings; }
  const ConsentSimulation& Settings() const { return settings_; }
  // Where the answer is kept; what it holds is read now. Default: memory only.
  void SetStorage(std::unique_ptr<engine::PrefsBackend> storage);

  // Forgets the stored answer (also in storage) and the status.
  void Reset();
  void Update(const ConsentRequestParameters& parameters, FormErrorCallback done);
  // Loads and shows the form when the last update found one required; `done` runs when the player has answered,
  // or (later, in the frame loop) at once when no form is needed.
  void LoadAndShowConsentFormIfRequired(FormErrorCallback done);
  bool CanRequestAds() const;
  ConsentStatus GetConsentStatus() const { return status_; }

  // The form: whether it is on screen, and the player's choice on it (ignored when no form shows).
  bool FormShowing() const { return formShowing_; }
  void Answer(ConsentAnswer answer);
  std::optional<ConsentAnswer> StoredAnswer() const { return answer_; }

  // What the last update was asked with, and counts, for tests and the report.
  const std::optional<ConsentRequestParameters>& LastParameters() const { return lastParameters_; }
  int FormsShown() const { return formsShown_; }

  static constexpr const char* kAnswerKey = "answer";

 private:
  bool InEea(const ConsentRequestParameters& parameters) const;
  void Store();

  ConsentSimulation settings_;
  std::unique_ptr<engine::PrefsBackend> storage_ = std::make_unique<engine::MemoryPrefsBackend>();
  std::optional<ConsentAnswer> answer_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  std::optional<ConsentRequestParameters> lastParameters_;
  bool formShowing_ = false;
  FormErrorCallback formDone_;
  int formsShown_ = 0;
  int formGeneration_ = 0;
};

}  // namespace sdk
