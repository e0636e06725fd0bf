#pragma once

// The persistent state in memory: the data folder and the AppData of state.json, with every
// operation on projects, conversations and cards. Operations change memory only (deleting a
// conversation also deletes its transcript file); the caller saves afterwards.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/clock.h"
#include "store/records.h"
#include "store/transcript.h"

namespace orilo {

inline constexpr std::string_view kGeneralProjectId = "general";

class Store {
  public:
    // Reads <dir>/state.json (the default state when it is missing or unreadable) and puts
    // the "general" project first, creating it when missing. A conversation whose id cannot
    // name a file gets a fresh id, so that its messages can be kept.
    static Store load(std::filesystem::path dir, Clock clock = system_clock(),
                      RandomSource random = system_random());

    std::filesystem::path dir;
    AppData data;
    // Load changed what state.json holds (a conversation's id): the caller saves.
    bool changed_at_load = false;

    // Nothing for an id that cannot name a file: that conversation has no transcript file.
    std::optional<std::filesystem::path> transcript_path(std::string_view id) const;
    // The stored transcript (empty when missing or unreadable), with tools left pending or
    // running marked failed and approvals left pending marked expired.
    Transcript load_transcript(std::string_view id) const;

    std::string create_project(std::string_view name);
    bool rename_project(std::string_view id, std::string_view name);
    // Nothing when refused; else the ids of the deleted conversations (none when they moved
    // to "general").
    std::optional<std::vector<std::string>> delete_project(std::string_view id,
                                                           bool delete_conversations);

    std::string create_conversation(std::string_view project_id, std::string title,
                                    std::string description, bool title_set);
    std::optional<std::string> create_card(std::string_view project_id, std::string_view title,
                                           std::string_view description);
    bool update_card(std::string_view id, std::string_view title, std::string_view description);
    bool rename_conversation(std::string_view id, std::string_view title);
    void delete_conversation(std::string_view id);

    // Distinct working folders of the most recently updated conversations, newest first.
    std::vector<std::string> recent_workdirs(std::size_t limit) const;

    Project* find_project(std::string_view id);
    Conversation* find_conversation(std::string_view id);
    const Conversation* find_conversation(std::string_view id) const;

  private:
    Store(std::filesystem::path d, AppData a, Clock c, RandomSource r)
        : dir(std::move(d)), data(std::move(a)), clock_(std::move(c)), random_(std::move(r)) {}
    std::string make_id() const;

    Clock clock_;
    RandomSource random_;
};

// The composer's first draft: the trimmed description while the transcript holds no user
// item and the description is not blank.
std::optional<std::string> initial_draft(const Conversation& conversation,
                                         const std::vector<Item>& items);

// The first non-blank line, trimmed, cut to 60 characters plus "..."; "New conversation"
// when there is none.
std::string title_from_message(std::string_view message);

// Unix milliseconds in lower-case hex, then 6 random bytes as 12 hex digits.
std::string new_id(const Clock& clock = system_clock(),
                   const RandomSource& random = system_random());

}  // namespace orilo
