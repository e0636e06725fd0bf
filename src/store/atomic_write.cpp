#include "store/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "store/text.h"

namespace orilo {
namespace {

bool holds_zero_byte(const std::filesystem::path& p) {
    return p.native().find('\0') != std::string::npos;
}

IoError zero_byte_error() {
    return {std::make_error_code(std::errc::invalid_argument),
            "file name contained an unexpected NUL byte"};
}

}  // namespace

IoError IoError::from_errno(int err) {
    return from_code(std::error_code(err, std::generic_category()));
}

IoError IoError::from_code(std::error_code ec) {
    return {ec, ec.message()};
}

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
    const std::filesystem::path file = target.filename();
    std::string name = file.native();
    if (name.empty() || name == "." || name == ".." || !text::is_valid_utf8(name))
        name = "data";
    return target.parent_path() / ("." + name + "." + std::to_string(getpid()) + ".tmp");
}

Status<IoError> write_atomic(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path parent = target.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec)
            return fail(IoError::from_code(ec));
    }

    const std::filesystem::path temp = temporary_path_for(target);
    if (holds_zero_byte(temp) || holds_zero_byte(target))
        return fail(zero_byte_error());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(IoError::from_errno(errno));

    auto give_up = [fd](IoError e) {
        ::close(fd);
        return fail(std::move(e));
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return give_up(IoError::from_errno(errno));
        if (n == 0) {
            return give_up(
                {std::make_error_code(std::errc::io_error), "failed to write whole buffer"});
        }
        written += static_cast<std::size_t>(n);
    }
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return give_up(IoError::from_errno(errno));
    }
    ::close(fd);

    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(IoError::from_errno(errno));
    return Unit{};
}

}  // namespace orilo
