/*
 * Decides whether the player must be asked for consent, shows the form when needed and remembers
 * the answer in the given storage. Update() works out the status,
 * LoadAndShowConsentFormIfRequired() opens the form if that status is Required, and Answer() ends
 * the form and stores the choice. Results reach the game through the callback queue in a later
 * frame, not from within the call. Status lives in memory while the answer is stored, so a fresh
 * run starts from the answer alone.
 */
#include "sdk/ConsentPlatform.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"
#include "sdk/ConsentForm.h"

namespace sdk {
namespace {
constexpr const char* kConsentClient = "consent";
constexpr const char* kConsentText = "consent";
constexpr const char* kDoNotConsentText = "do-not-consent";

const char* DebugGeographyName(DebugGeography g) {
  switch (g) {
    case DebugGeography::Disabled:
      return "disabled";
    case DebugGeography::EEA:
      return "EEA";
    case DebugGeography::NotEEA:
      return "not EEA";
  }
  return "disabled";
}
}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "unknown";
    case ConsentStatus::NotRequired:
      return "not required";
    case ConsentStatus::Required:
      return "required";
    case ConsentStatus::Obtained:
      return "obtained";
  }
  return "unknown";
}

const char* ConsentAnswerName(ConsentAnswer answer) {
  return answer == ConsentAnswer::Consent ? "consent" : "do not consent";
}

ConsentPlatform& ConsentPlatform::Current() { return engine::Engine::Current().System<ConsentPlatform>(); }

void ConsentPlatform::SetStorage(std::unique_ptr<engine::PrefsBackend> storage) {
  // Null storage is replaced by one in memory, so storage_ can be used without a check after this.
  storage_ = storage ? std::move(storage) : std::make_unique<engine::MemoryPrefsBackend>();
  answer_.reset();
  const engine::PrefMap stored = storage_->Load();
  auto it = stored.find(kAnswerKey);
  // Nothing stored is the normal first run and gives no warning.
  if (it == stored.end()) return;
  const auto* text = std::get_if<std::string>(&it->second);
  if (text && *text == kConsentText) {
    answer_ = ConsentAnswer::Consent;
  } else if (text && *text == kDoNotConsentText) {
    answer_ = ConsentAnswer::DoNotConsent;
  } else {
    // As if never answered: the form asks again, and the next answer replaces the unreadable one.
    engine::Log::Warning("consent: the stored answer is not one the platform knows; the player will be asked again");
  }
}

void ConsentPlatform::Reset() {
  CallRecorder::Current().Record(kConsentClient, "Reset");
  answer_.reset();
  status_ = ConsentStatus::Unknown;
  // With no answer set this saves an empty map, which wipes the stored one.
  Store();
}

// The debug geography counts only when this device's hashed id is in the test list; otherwise the
// simulated region decides, even with debug settings present.
bool ConsentPlatform::InEea(const ConsentRequestParameters& parameters) const {
  if (parameters.debugSettings && parameters.debugSettings->debugGeography != DebugGeography::Disabled) {
    const auto& ids = parameters.debugSettings->testDeviceHashedIds;
    if (std::find(ids.begin(), ids.end(), settings_.deviceHashedId) != ids.end())
      return parameters.debugSettings->debugGeography == DebugGeography::EEA;
  }
  return settings_.eea;
}

void ConsentPlatform::Update(const ConsentRequestParameters& parameters, FormErrorCallback done) {
  std::string args = "debug=none";
  if (parameters.debugSettings)
    args = std::string("debug=") + DebugGeographyName(parameters.debugSettings->debugGeography) +
           " testDevices=" + std::to_string(parameters.debugSettings->testDeviceHashedIds.size());
  CallRecorder::Current().Record(kConsentClient, "Update", args);
  lastParameters_ = parameters;
  // The region is fixed at the time of the call; the error and form settings are read when the
  // answer arrives.
  const bool eea = InEea(parameters);
  CallbackQueue::Current().Post(settings_.updateSeconds, [this, eea, done = std::move(done)] {
    if (settings_.updateError) {
      status_ = ConsentStatus::Unknown;
      if (done) done(FormError{1, "Error making the consent request: the consent server could not be reached."});
      return;
    }
    // The region comes first: outside the EEA the status is NotRequired even with a stored answer.
    // Inside it, a stored answer gives Obtained and the form is not asked for again.
    if (!eea)
      status_ = ConsentStatus::NotRequired;
    else if (answer_)
      status_ = ConsentStatus::Obtained;
    else
      status_ = settings_.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
    if (done) done(std::nullopt);
  });
}

void ConsentPlatform::LoadAndShowConsentFormIfRequired(FormErrorCallback done) {
  CallRecorder::Current().Record(kConsentClient, "LoadAndShowConsentFormIfRequired");
  // Nothing to show counts as success, so the callback gets no error. This is also the path when
  // Update() has not finished yet and the status is still Unknown.
  if (status_ != ConsentStatus::Required || formShowing_) {
    CallbackQueue::Current().Post(0, [done = std::move(done)] {
      if (done) done(std::nullopt);
    });
    return;
  }
  // Mutable so that the callback can be moved on into formDone_, where it waits for the answer.
  CallbackQueue::Current().Post(settings_.formLoadSeconds, [this, done = std::move(done)]() mutable {
    if (settings_.formError) {
      if (done) done(FormError{5, "Failed to load the consent form: no form is set up for this app."});
      return;
    }
    formShowing_ = true;
    formDone_ = std::move(done);
    ++formsShown_;
    ConsentForm::Current().Open(*this);
    if (settings_.autoAnswer) {
      // Ties the timer to this showing of the form. If it opens as generation 1, the player's
      // answer makes it 2 and a reopened form gets 3, so the first timer finds no match and does
      // not answer the second form.
      const int generation = ++formGeneration_;
      CallbackQueue::Current().Post(settings_.answerSeconds, [this, generation] {
        if (formShowing_ && generation == formGeneration_) Answer(*settings_.autoAnswer);
      });
    }
  });
}

void ConsentPlatform::Answer(ConsentAnswer answer) {
  // Answers without an open form are ignored, so a second one cannot overwrite the first.
  if (!formShowing_) return;
  CallRecorder::Current().Record(kConsentClient, "Answer", ConsentAnswerName(answer));
  formShowing_ = false;
  ++formGeneration_;
  answer_ = answer;
  status_ = ConsentStatus::Obtained;
  Store();
  ConsentForm::Current().Close();
  // The dismissal reaches the game later, as every platform answer does.
  CallbackQueue::Current().Post(0, [done = std::move(formDone_)] {
    if (done) done(std::nullopt);
  });
  // A moved-from std::function has no defined content; clearing it makes sure it is empty.
  formDone_ = nullptr;
}

// Before Update() has given a status, an answer stored in an earlier run is enough. Either answer
// will do: DoNotConsent allows requests too. Required is the status that blocks them.
bool ConsentPlatform::CanRequestAds() const {
  if (status_ == ConsentStatus::Unknown) return answer_.has_value();
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

// Saves the complete map, so storage holds the answer or nothing. A failed save only warns, and
// the answer still holds for this run.
void ConsentPlatform::Store() {
  engine::PrefMap stored;
  if (answer_)
    stored.emplace(kAnswerKey, std::string(*answer_ == ConsentAnswer::Consent ? kConsentText : kDoNotConsentText));
  if (!storage_->Save(stored)) engine::Log::Warning("consent: the answer could not be stored");
}

}  // namespace sdk
