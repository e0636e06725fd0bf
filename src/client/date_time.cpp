/*
 * Parses a date-time with an offset into a UTC instant in milliseconds. Reader keeps the unread
 * rest of the text and takes pieces off its front, so parse_rfc3339 must ask for the fields in
 * their written order and gives up at the first mismatch. Date and time ranges are checked only
 * after the whole text has been read, and before any arithmetic uses them.
 */
#include "client/date_time.h"

namespace orilo::client {
namespace {

// Holds a view, not a copy, so the text must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Takes exactly count digits, with no sign or space allowed; on failure nothing is consumed.
    std::optional<int> digits(std::size_t count) {
        if (text_.size() < count)
            return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            char c = text_[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        text_.remove_prefix(count);
        return value;
    }

    // A mismatch leaves the text as it was, which lets the caller probe for the optional fraction.
    bool take(char c) {
        if (text_.empty() || text_.front() != c)
            return false;
        text_.remove_prefix(1);
        return true;
    }

    std::optional<char> take_any() {
        if (text_.empty())
            return std::nullopt;
        char c = text_.front();
        text_.remove_prefix(1);
        return c;
    }

    // Fraction digits as milliseconds (further digits only checked).
    std::optional<int> fraction_ms() {
        int ms = 0;
        std::size_t count = 0;
        while (!text_.empty() && text_.front() >= '0' && text_.front() <= '9') {
            // Digits after the third are dropped, not rounded: ".9999" is 999 ms and cannot carry
            // into the next second.
            if (count < 3)
                ms = ms * 10 + (text_.front() - '0');
            ++count;
            text_.remove_prefix(1);
        }
        // A point with no digit after it is an error.
        if (count == 0)
            return std::nullopt;
        // Short fractions are scaled up: ".5" is read as 5 and becomes 500.
        for (; count < 3; ++count)
            ms *= 10;
        return ms;
    }

    bool at_end() const { return text_.empty(); }

  private:
    std::string_view text_;
};

}  // namespace

std::optional<UtcInstant> parse_rfc3339(std::string_view text) {
    using namespace std::chrono;
    Reader in(text);
    auto year = in.digits(4);
    if (!year || !in.take('-'))
        return std::nullopt;
    auto month = in.digits(2);
    if (!month || !in.take('-'))
        return std::nullopt;
    auto day = in.digits(2);
    if (!day)
        return std::nullopt;
    auto separator = in.take_any();
    if (!separator || (*separator != 'T' && *separator != 't' && *separator != ' ')) {
        return std::nullopt;
    }
    auto hour = in.digits(2);
    if (!hour || !in.take(':'))
        return std::nullopt;
    auto minute = in.digits(2);
    if (!minute || !in.take(':'))
        return std::nullopt;
    auto second = in.digits(2);
    if (!second)
        return std::nullopt;
    int ms = 0;
    if (in.take('.')) {
        auto fraction = in.fraction_ms();
        if (!fraction)
            return std::nullopt;
        ms = *fraction;
    }
    int offset_minutes = 0;
    auto zone = in.take_any();
    if (!zone)
        return std::nullopt;
    if (*zone == '+' || *zone == '-') {
        auto offset_hours = in.digits(2);
        if (!offset_hours || !in.take(':'))
            return std::nullopt;
        auto offset_mins = in.digits(2);
        if (!offset_mins || *offset_hours > 23 || *offset_mins > 59)
            return std::nullopt;
        offset_minutes = *offset_hours * 60 + *offset_mins;
        if (*zone == '-')
            offset_minutes = -offset_minutes;
    } else if (*zone != 'Z' && *zone != 'z') {
        return std::nullopt;
    }
    // Anything after the zone, even a space, makes the text invalid.
    if (!in.at_end())
        return std::nullopt;

    year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                        std::chrono::day(static_cast<unsigned>(*day))};
    // A leap second (60) is allowed as RFC 3339 allows it.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    // Second 60 simply carries over: 23:59:60 becomes 00:00:00 of the next day.
    auto local =
        sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second) + milliseconds(ms);
    // Local time is ahead of UTC for a positive offset, so the offset is subtracted: 10:00 at
    // +02:00 is 10:00 less 120 minutes, 08:00 UTC.
    return time_point_cast<milliseconds>(local - minutes(offset_minutes));
}

}  // namespace orilo::client
