/*
 * Reads the loading scene's JSON into a LoadingContent, or gives nothing and one error line.
 * LoadLoadingContent gets the text parsed and passes it to ReadLoading, where the readers of all
 * sections share one context, so a single check at the end covers the whole file.
 */
#include "app/content/LoadingContent.h"

#include "app/content/ContentReader.h"

namespace app {
namespace {

// ReadWidget would refuse "text" as an unknown field, so labels with a fixed text have their own
// list here. WidgetContent has no place for the text, which therefore leaves through `text`; it
// may be empty.
WidgetContent ReadLoadingLabel(ObjectReader& parent, const char* field, std::string& text) {
  ObjectReader r = parent.Object(field, {"anchor", "position", "size", "fontSize", "text"});
  WidgetContent w;
  w.anchor = r.Vector("anchor", 0, 1);
  w.position = r.Vector("position", -100000, 100000);
  w.size = r.Vector("size", 0, 100000, true);
  w.fontSize = r.Float("fontSize", 0, 1000, true);
  text = r.Text("text", false);
  return w;
}

}  // namespace

std::optional<LoadingContent> ReadLoading(const engine::Json& json, const std::string& file, std::string* error) {
  ContentContext context(file);
  LoadingContent out;
  ObjectReader root(context, "", &json, {"timeLoading", "nameScene", "consent", "screen"});
  out.timeLoading = root.Int32("timeLoading", 1, 600);
  out.nameScene = root.Text("nameScene", true);
  ObjectReader consent = root.Object("consent", {"isTest", "testDeviceHashIDs"});
  out.consentTest = consent.Bool("isTest");
  const auto ids = consent.Array("testDeviceHashIDs");
  for (std::size_t i = 0; i < ids.size() && consent.Ok(); ++i) {
    const std::string path = consent.PathOf("testDeviceHashIDs") + "[" + std::to_string(i) + "]";
    // The type is tested first because get<std::string>() is meant for texts only. A fault also
    // ends the loop, as `consent` shares the context. An empty list is accepted.
    if (!ids[i]->is_string() || ids[i]->get<std::string>().empty())
      context.Fail(path, "must be a device's hashed id (a text that is not empty), got " + Quote(*ids[i]));
    else
      out.testDeviceHashIDs.push_back(ids[i]->get<std::string>());
  }
  ObjectReader screen = root.Object("screen", {"referenceResolution", "title", "bar", "label"});
  out.referenceResolution = screen.Vector("referenceResolution", 1, 100000);
  out.title = ReadLoadingLabel(screen, "title", out.titleText);
  out.bar = ReadWidget(screen, "bar", false, false);
  out.label = ReadLoadingLabel(screen, "label", out.labelText);
  if (context.Failed()) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return out;
}

std::optional<LoadingContent> LoadLoadingContent(const std::string& assetDir, std::string* error) {
  const std::string file = assetDir + "/data/loading.json";
  // Holds faults of reading and parsing only; ReadLoading starts a context of its own.
  ContentContext context(file);
  auto json = ReadContentFile(file, context);
  if (!json) {
    if (error) *error = context.Error();
    return std::nullopt;
  }
  return ReadLoading(*json, file, error);
}

}  // namespace app
