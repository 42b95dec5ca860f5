// Section "remoteConfig" of sdk_simulation.json: the device's services and what the server answers. Server values
// are texts, as the service delivers them; malformed ones are allowed on purpose (the game must cope with them).
#include "app/content/SdkSimulation.h"

namespace app {
namespace {
constexpr std::size_t kMaxRemoteServerValues = 100;
constexpr std::size_t kMaxRemoteKeyLength = 256;
constexpr std::size_t kMaxRemoteValueLength = 10000;
}  // namespace

// The fixed fields go through the ObjectReader, which names its fault by path. The keys under
// serverValues are free, so that object is walked by hand, and its checks report in the same way
// through context.Fail.
void ReadRemoteConfigSection(const engine::Json& section, const std::string& path, ContentContext& context,
                             SdkSimulationContent& out) {
  ObjectReader r(
      context, path, &section,
      {"dependenciesAvailable", "dependencySeconds", "fetchSeconds", "fetchFails", "activateSeconds", "serverValues"});
  auto& sim = out.remoteConfig;
  sim.dependenciesAvailable = r.Bool("dependenciesAvailable");
  sim.dependencySeconds = r.Float("dependencySeconds", 0, 600);
  sim.fetchSeconds = r.Float("fetchSeconds", 0, 600);
  sim.fetchFails = r.Bool("fetchFails");
  sim.activateSeconds = r.Float("activateSeconds", 0, 600);
  // A section that has already failed goes no further, so the checks below start only from fields
  // that read well.
  if (!r.Ok()) return;
  const std::string valuesPath = r.PathOf("serverValues");
  auto it = section.find("serverValues");
  if (it == section.end()) {
    context.Fail(valuesPath, "is missing");
    return;
  }
  if (!it->is_object()) {
    context.Fail(valuesPath, "must be an object of remote keys and their texts, got " + Quote(*it));
    return;
  }
  if (it->size() > kMaxRemoteServerValues) {
    context.Fail(valuesPath, "has " + std::to_string(it->size()) + " keys, at most " +
                                 std::to_string(kMaxRemoteServerValues) + " are allowed");
    return;
  }
  for (const auto& [key, value] : it->items()) {
    const std::string at = valuesPath + "." + key;
    // size() counts UTF-8 bytes, so a key of 129 two-byte letters measures 258 and is refused.
    if (key.empty() || key.size() > kMaxRemoteKeyLength) {
      context.Fail(at, "a remote key must have 1 to " + std::to_string(kMaxRemoteKeyLength) + " characters");
      return;
    }
    // The type test must come first, since get_ref throws on a value that is not a string. The
    // number 5 is refused while "5" and the empty text pass.
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxRemoteValueLength) {
      context.Fail(at, "must be a text of at most " + std::to_string(kMaxRemoteValueLength) +
                           " characters (the service delivers every value as text), got " + Quote(value));
      return;
    }
    // Entries before a faulty one are already stored here. ReadSectionedFile then returns no
    // content at all, so a half-filled map never reaches ApplyRemoteConfigSection.
    sim.serverValues[key] = value.get<std::string>();
  }
}

void ApplyRemoteConfigSection(const SdkSimulationContent& content) {
  sdk::RemoteConfigClient::Current().Configure(content.remoteConfig);
}

}  // namespace app
