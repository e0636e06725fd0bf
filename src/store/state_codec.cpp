/*
 * Turns the state into JSON text and back. Reading is driven by the Schema tables through
 * strict::read, writing by the to_json overloads, so each record's keys are listed twice and a new
 * key must be added to both with the same spelling. encode_state builds an ordered tree, so
 * members come out in the order they are assigned, and the quick look-up in peek_settings.cpp
 * depends on that order. decode_settings reads a settings object alone, with the same schema the
 * whole state uses.
 */
#include <nlohmann/json.hpp>

#include "store/json_codec.h"
#include "store/strict_json.h"

namespace orilo::strict {

// Refers to the array that to_string writes from, so the strings read and the strings written
// cannot drift apart. The other two enums do the same.
template <>
struct EnumInfo<View> {
    static constexpr auto& names = kViewNames;
    static constexpr bool empty_object_allowed = false;
};
template <>
struct EnumInfo<Mode> {
    static constexpr auto& names = kModeNames;
    static constexpr bool empty_object_allowed = false;
};
template <>
struct EnumInfo<Column> {
    static constexpr auto& names = kColumnNames;
    static constexpr bool empty_object_allowed = false;
};

// The four numbers are required together, while the window as a whole is optional in Settings: the
// writer emits either all four or null.
template <>
struct Schema<WindowGeometry> {
    static constexpr std::array fields{
        field<&WindowGeometry::x>("x", kRequired),
        field<&WindowGeometry::y>("y", kRequired),
        field<&WindowGeometry::width>("width", kRequired),
        field<&WindowGeometry::height>("height", kRequired),
    };
};

// No field here is marked required, and each member of Settings has a usable initial value.
template <>
struct Schema<Settings> {
    static constexpr std::array fields{
        field<&Settings::dark>("dark"),
        field<&Settings::reduced_motion>("reduced_motion"),
        field<&Settings::view>("view"),
        field<&Settings::kanban_project>("kanban_project"),
        field<&Settings::selected_conversation>("selected_conversation"),
        field<&Settings::window>("window"),
        field<&Settings::orilo_binary>("orilo_binary"),
        field<&Settings::archived_expanded>("archived_expanded"),
        field<&Settings::keep_terminal_orilo>("keep_terminal_orilo"),
        field<&Settings::path_hint_dismissed>("path_hint_dismissed"),
        field<&Settings::language>("language"),
    };
};

template <>
struct Schema<Project> {
    static constexpr std::array fields{
        field<&Project::id>("id", kRequired),
        field<&Project::name>("name", kRequired),
        field<&Project::created_at>("created_at", kRequired),
        field<&Project::expanded>("expanded"),
    };
};

// Required are the ids, the title and the two times, which have no meaningful default. The writer
// still emits all twelve keys, whatever their values.
template <>
struct Schema<Conversation> {
    static constexpr std::array fields{
        field<&Conversation::id>("id", kRequired),
        field<&Conversation::project_id>("project_id", kRequired),
        field<&Conversation::title>("title", kRequired),
        field<&Conversation::description>("description"),
        field<&Conversation::title_set>("title_set"),
        field<&Conversation::workdir>("workdir"),
        field<&Conversation::column>("column"),
        field<&Conversation::acp_session_id>("acp_session_id"),
        field<&Conversation::created_at>("created_at", kRequired),
        field<&Conversation::updated_at>("updated_at", kRequired),
        field<&Conversation::archived>("archived"),
        field<&Conversation::mode>("mode"),
    };
};

template <>
struct Schema<AppData> {
    static constexpr std::array fields{
        field<&AppData::version>("version", kRequired),
        field<&AppData::projects>("projects"),
        field<&AppData::conversations>("conversations"),
        field<&AppData::settings>("settings"),
    };
};

}  // namespace orilo::strict

namespace orilo {
namespace {

using Json = nlohmann::ordered_json;

// An empty optional is written as null and its key stays in the object. A set but empty string is
// written as "", so the two remain distinct.
Json optional_text(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

Json to_json(const WindowGeometry& w) {
    Json j = Json::object();
    j["x"] = w.x;
    j["y"] = w.y;
    j["width"] = w.width;
    j["height"] = w.height;
    return j;
}

Json to_json(const Settings& s) {
    Json j = Json::object();
    j["dark"] = s.dark;
    j["reduced_motion"] = s.reduced_motion;
    j["view"] = to_string(s.view);
    j["kanban_project"] = optional_text(s.kanban_project);
    j["selected_conversation"] = optional_text(s.selected_conversation);
    j["window"] = s.window ? to_json(*s.window) : Json(nullptr);
    j["orilo_binary"] = optional_text(s.orilo_binary);
    j["archived_expanded"] = s.archived_expanded;
    j["keep_terminal_orilo"] = s.keep_terminal_orilo;
    j["path_hint_dismissed"] = s.path_hint_dismissed;
    j["language"] = optional_text(s.language);
    return j;
}

Json to_json(const Project& p) {
    Json j = Json::object();
    j["id"] = p.id;
    j["name"] = p.name;
    j["created_at"] = p.created_at;
    j["expanded"] = p.expanded;
    return j;
}

Json to_json(const Conversation& c) {
    Json j = Json::object();
    j["id"] = c.id;
    j["project_id"] = c.project_id;
    j["title"] = c.title;
    j["description"] = c.description;
    j["title_set"] = c.title_set;
    j["workdir"] = optional_text(c.workdir);
    j["column"] = to_string(c.column);
    j["acp_session_id"] = optional_text(c.acp_session_id);
    j["created_at"] = c.created_at;
    j["updated_at"] = c.updated_at;
    j["archived"] = c.archived;
    j["mode"] = to_string(c.mode);
    return j;
}

}  // namespace

std::string encode_state(const AppData& data) {
    Json j = Json::object();
    j["version"] = data.version;
    // ordered_json keeps an object's members in a vector, so adding another key may move them and
    // leave this reference dangling. All projects are therefore pushed before "conversations" is
    // added.
    Json& projects = j["projects"] = Json::array();
    for (const Project& p : data.projects)
        projects.push_back(to_json(p));
    // The same holds here: the reference is last used before "settings" is added.
    Json& conversations = j["conversations"] = Json::array();
    for (const Conversation& c : data.conversations)
        conversations.push_back(to_json(c));
    // Must stay the last member. peek_settings_in takes everything between the last "settings" key
    // and the final closing brace as the value; with another member after it, that slice would no
    // longer be a single object.
    j["settings"] = to_json(data.settings);
    // Texts that are not valid UTF-8 are written with U+FFFD instead of failing.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

// On failure only the message of the strict reader's error is passed on, and no partly filled
// state is returned.
Result<AppData, ReadError> decode_state(std::string_view bytes) {
    auto r = strict::read<AppData>(bytes);
    if (!r)
        return fail(ReadError{r.error().message});
    return std::move(r).value();
}

// Expects the value alone, without its key or the brace that closes the whole state. From
// {"version": 1, "settings": {"dark": true}} the caller passes the text {"dark": true} with the
// blank that follows the colon.
Result<Settings, ReadError> decode_settings(std::string_view bytes) {
    auto r = strict::read<Settings>(bytes);
    if (!r)
        return fail(ReadError{r.error().message});
    return std::move(r).value();
}

}  // namespace orilo
