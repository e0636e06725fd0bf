/*
 * Keeps the current interface language and works out which one to use. choose_language takes the
 * stored code if LANGUAGES has it and otherwise asks system_language, which cuts the first
 * preferred locale down to its language part and looks that up. A locale with no match ends at the
 * first entry, English. The current language is a pointer shared between threads under
 * current_mutex, and the environment comes in as a function, so the choice can also run on other
 * values than the process's own.
 */
#include "i18n/languages.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace orilo::i18n {

namespace {

// Guards only the pointer. The entries are constants, so a view from current_language outlives the
// lock.
std::shared_mutex current_mutex;
// Always points into LANGUAGES.
const Language* current = &LANGUAGES[0];

const Language& language_or_english(std::string_view code) {
    const Language* found = find_language(code);
    return found != nullptr ? *found : LANGUAGES[0];
}

// Empty values count as unset, as the C library treats them.
std::optional<std::string> non_empty(const EnvLookup& env, const char* name) {
    std::optional<std::string> value = env(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

std::optional<std::string> first_preferred_locale(const EnvLookup& env) {
    // Empty list entries are skipped, but the first other one decides even if LANGUAGES lacks it:
    // ":fr:es" gives "fr", which system_language turns into "en".
    if (std::optional<std::string> list = env("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (!entry.empty())
                return std::string(entry);
            if (colon == std::string_view::npos)
                break;
            // Without the break above, npos + 1 would wrap to 0 and the loop would not end.
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::optional<std::string> value = non_empty(env, name))
            return value;
    }
    return std::nullopt;
}

// Lower-cases ASCII letters only. "ES_mx.UTF-8" gives "es", and "C" gives "c", which matches no
// entry.
std::string language_part(std::string_view locale) {
    const size_t end = locale.find_first_of("-.@_");
    std::string part(locale.substr(0, end));
    for (char& c : part) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return part;
}

}  // namespace

const Language* find_language(std::string_view code) {
    for (const Language& language : LANGUAGES) {
        if (language.code == code)
            return &language;
    }
    return nullptr;
}

std::string_view current_language() {
    std::shared_lock lock(current_mutex);
    return current->code;
}

void set_current_language(std::string_view code) {
    const Language& language = language_or_english(code);
    std::unique_lock lock(current_mutex);
    current = &language;
}

std::string language_name(std::string_view code) {
    const Language* found = find_language(code);
    return std::string(found != nullptr ? found->name : code);
}

EnvLookup process_environment() {
    return [](const std::string& name) -> std::optional<std::string> {
        // The value is copied because a later change to the environment may invalidate the
        // pointer.
        const char* value = std::getenv(name.c_str());
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

std::string_view system_language(const EnvLookup& env) {
    const std::optional<std::string> locale = first_preferred_locale(env);
    if (!locale)
        return LANGUAGES[0].code;
    return language_or_english(language_part(*locale)).code;
}

std::string_view system_language() {
    return system_language(process_environment());
}

std::string_view choose_language(const std::optional<std::string>& stored, const EnvLookup& env) {
    if (stored) {
        if (const Language* found = find_language(*stored))
            return found->code;
    }
    return system_language(env);
}

std::string_view choose_language(const std::optional<std::string>& stored) {
    return choose_language(stored, process_environment());
}

}  // namespace orilo::i18n
