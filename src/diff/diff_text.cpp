/*
 * Turns a scenario diff into text in the chosen language. diff_text writes a header naming both
 * sides and their origin, a status note for each side, one line per change from change_text, a
 * summary of follow-on bytes, and then a closing line. That closing line is a change count, or,
 * when no change is listed, either "no difference" or each file's first differing byte.
 * change_text takes its details from changes_text for changed and moved entries and from
 * values_text for the rest. Both render every value through value_shown, which translates words
 * but leaves names and numbers as they are.
 */
#include "diff/diff_text.h"

#include "language/translate.h"

namespace scenario {
namespace {

// A value as shown: its words in the language (names, being quoted, and
// numbers stay as they are), a gradient's unit too.
std::string value_shown(const DiffValue& value, Language language) {
  if (!value.format.empty()) {
    // A formatted value is filled from its first three values, so `values` must hold at least
    // three.
    return trf(language, value.format, {value.values[0], value.values[1], value.values[2]});
  }
  if (!value.number) return tr(language, value.text);
  constexpr std::string_view kPermille = " permille";
  const std::string_view text = value.text;
  // The strict size test means only a number followed by the suffix is split: "12.5 permille"
  // becomes "12.5" plus a space and the translated unit, while a bare " permille" is returned
  // unchanged.
  if (text.size() > kPermille.size() && text.ends_with(kPermille)) {
    return std::string(text.substr(0, text.size() - kPermille.size())) + " " +
           tr(language, N_("permille"));
  }
  return value.text;
}

std::string values_text(const Change& change, Language language) {
  std::string text;
  for (const FieldChange& field : change.fields) {
    // A removed change lists the old values and every other kind lists the new ones; a field
    // lacking that side is skipped, so no separator is added for it.
    const auto& value = change.kind == ChangeKind::removed ? field.old_value : field.new_value;
    if (!value) continue;
    if (!text.empty()) text += ", ";
    const std::string shown = value_shown(*value, language);
    text += field.field.empty() ? shown : tr(language, field.field) + " " + shown;
  }
  return text;
}

std::string changes_text(const Change& change, Language language) {
  std::string text;
  const std::string none = tr(language, "none");
  for (const FieldChange& field : change.fields) {
    if (!text.empty()) text += "; ";
    if (!field.field.empty()) text += tr(language, field.field) + " ";
    // A missing side reads as the translated "none", so a field that gains a value shows as "from
    // none to" followed by the value.
    text += trf(language, "from {1} to {2}",
                {field.old_value ? value_shown(*field.old_value, language) : none,
                 field.new_value ? value_shown(*field.new_value, language) : none});
  }
  return text;
}

// The word of a change's kind for a person.
std::string change_shown(ChangeKind kind, Language language) {
  // `changed` breaks out to the shared return, so any kind not listed also reads as "changed".
  switch (kind) {
    case ChangeKind::added: return tr(language, "added");
    case ChangeKind::removed: return tr(language, "removed");
    case ChangeKind::moved: return tr(language, "moved");
    case ChangeKind::changed: break;
  }
  return tr(language, "changed");
}

}  // namespace

// The untranslated counterpart of change_shown, with the same fallback to "changed".
const char* change_word(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::added: return "added";
    case ChangeKind::removed: return "removed";
    case ChangeKind::moved: return "moved";
    case ChangeKind::changed: break;
  }
  return "changed";
}

namespace {

std::string status_note(const LoadedScenario& scenario, const std::string& label,
                        Language language) {
  // Stale sources return this note alone, so no status note is added for that side.
  if (scenario.stale_sources) {
    return "note: " +
           trf(language,
               "the sources in {1} do not build its compiled files, which are compared; "
               "no line of those sources is shown",
               {label}) +
           "\n";
  }
  // No status, or a status of kNone, gives an empty string, and diff_text adds nothing for that
  // side.
  if (!scenario.status || scenario.status->code == status::kNone) return "";
  std::string note = "note: " +
                     trf(language, "the sources of {1} build with status {2} at {3} m",
                         {label, std::to_string(code_number(scenario.status->code)),
                          std::to_string(scenario.status->position)}) +
                     "\n";
  // A line source that stops its reading before its end, but at a position
  // beyond the line, keeps the compile from its train source.
  const auto& origin = scenario.status->origin;
  // The second note is added only when the status comes from a file ending in "_linea.txt" and its
  // code is not kOutOfRange.
  if (origin && origin->file.ends_with("_linea.txt") &&
      scenario.status->code != status::kOutOfRange) {
    note += "note: " +
            trf(language,
                "the line source of {1} stops the reading at line {2}, so its train source is "
                "not read: the compared files hold nothing of the train",
                {label, std::to_string(origin->line)}) +
            "\n";
  }
  return note;
}

}  // namespace

std::string origin_text(const LoadedScenario& scenario, Language language) {
  return scenario.origin == ScenarioOrigin::sources ? tr(language, "sources, built in memory")
                                                    : tr(language, "compiled files");
}

std::string change_text(const Change& change, Language language) {
  std::string line;
  if (!change.at_m) {
    line = tr(language, "header");
  } else {
    line = kilometre_text(*change.at_m);
    if (change.to_m) {
      line = trf(language, "{1} to {2}", {line, kilometre_text(*change.to_m)});
    }
  }
  // A header change shows its name as the entry word; any other change shows its entry. A station
  // then adds its name in quotes, untranslated.
  line += "  " + tr(language, change.entry == "header" ? change.name : change.entry);
  if (change.entry == "station") line += " \"" + change.name + "\"";
  line += " ";
  line += change_shown(change.kind, language);
  const std::string details = change.kind == ChangeKind::changed ||
                                      change.kind == ChangeKind::moved
                                  ? changes_text(change, language)
                                  : values_text(change, language);
  if (!details.empty()) line += ": " + details;
  if (change.source) {
    line += "  (" + change.source->path + ":" + std::to_string(change.source->line) + ")";
  }
  return line;
}

std::string diff_text(const ScenarioDiff& diff, const LoadedScenario& old_scenario,
                      const LoadedScenario& new_scenario, const std::string& old_label,
                      const std::string& new_label, Language language) {
  std::string out = "--- " + old_label + " (" + origin_text(old_scenario, language) + ")\n" +
                    "+++ " + new_label + " (" + origin_text(new_scenario, language) + ")\n";
  out += status_note(old_scenario, old_label, language);
  out += status_note(new_scenario, new_label, language);
  for (const Change& change : diff.changes) out += change_text(change, language) + "\n";
  if (!diff.follow_on.empty()) {
    out += tr(language, "follow-on bytes, not listed one by one:");
    for (const FollowOn& f : diff.follow_on) {
      // Comparing the address with the front's puts a space before the first item and "; " before
      // each later one.
      out += (&f == &diff.follow_on.front() ? " " : "; ") +
             trf(language, "{1} {2} (from {3})",
                 {std::to_string(f.count), tr(language, f.what), tr(language, f.cause)});
    }
    out += "\n";
  }
  if (!diff.changes.empty()) {
    const std::string count = std::to_string(diff.changes.size());
    out += (diff.changes.size() == 1 ? trf(language, "{1} change", {count})
                                     : trf(language, "{1} changes", {count})) +
           "\n";
  } else if (diff.same_bytes()) {
    out += tr(language, "no difference") + "\n";
  } else {
    out += tr(language, "the same meaning, but the bytes differ:") + "\n";
    for (const FileComparison& file : diff.files) {
      if (!file.first_difference) continue;
      out += "  " + file.file + ": ";
      // A file found on one side only names that side's label and skips the byte position and
      // sizes.
      if (!file.in_old || !file.in_new) {
        out += trf(language, "only in {1}", {file.in_old ? old_label : new_label}) + "\n";
        continue;
      }
      out += trf(language, "first difference at byte {1}",
                 {std::to_string(*file.first_difference)});
      if (!file.place.empty()) out += " (" + file.place + ")";
      // Both sizes are shown only when they differ, old first.
      if (file.old_size != file.new_size) {
        out += "; " + trf(language, "{1} bytes, then {2}",
                          {std::to_string(file.old_size), std::to_string(file.new_size)});
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace scenario
