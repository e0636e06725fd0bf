#pragma once

// The parts of the Landlock kernel interface the launcher uses. Every value is written out here
// from the kernel's documented ABI, because Debian 12's headers stop before TRUNCATE (ABI 3) and
// IOCTL_DEV (ABI 5).

#include <cstdint>

namespace orilo::sandbox {

inline constexpr std::uint64_t access_fs_execute = 1ULL << 0;
inline constexpr std::uint64_t access_fs_write_file = 1ULL << 1;
inline constexpr std::uint64_t access_fs_read_file = 1ULL << 2;
inline constexpr std::uint64_t access_fs_read_dir = 1ULL << 3;
inline constexpr std::uint64_t access_fs_remove_dir = 1ULL << 4;
inline constexpr std::uint64_t access_fs_remove_file = 1ULL << 5;
inline constexpr std::uint64_t access_fs_make_char = 1ULL << 6;
inline constexpr std::uint64_t access_fs_make_dir = 1ULL << 7;
inline constexpr std::uint64_t access_fs_make_reg = 1ULL << 8;
inline constexpr std::uint64_t access_fs_make_sock = 1ULL << 9;
inline constexpr std::uint64_t access_fs_make_fifo = 1ULL << 10;
inline constexpr std::uint64_t access_fs_make_block = 1ULL << 11;
inline constexpr std::uint64_t access_fs_make_sym = 1ULL << 12;
inline constexpr std::uint64_t access_fs_refer = 1ULL << 13;      // ABI 2
inline constexpr std::uint64_t access_fs_truncate = 1ULL << 14;   // ABI 3
inline constexpr std::uint64_t access_fs_ioctl_dev = 1ULL << 15;  // ABI 5

inline constexpr std::uint32_t create_ruleset_version = 1U << 0;
inline constexpr int rule_path_beneath = 1;

// struct landlock_ruleset_attr, cut to its file-system field: newer kernels add network rights
// and scopes after it, and passing 8 as the size keeps those unrestricted.
struct RulesetAttr {
    std::uint64_t handled_access_fs;
};
static_assert(sizeof(RulesetAttr) == 8);

// struct landlock_path_beneath_attr, packed like the kernel's.
struct __attribute__((packed)) PathBeneathAttr {
    std::uint64_t allowed_access;
    std::int32_t parent_fd;
};
static_assert(sizeof(PathBeneathAttr) == 12);

inline constexpr std::uint64_t read_only_rights =
    access_fs_execute | access_fs_read_file | access_fs_read_dir;

// The rights that mean something on a single file rather than a folder.
inline constexpr std::uint64_t file_rights = access_fs_execute | access_fs_write_file |
                                             access_fs_read_file | access_fs_truncate |
                                             access_fs_ioctl_dev;

// The rights the ruleset handles for the ABI version the kernel reports.
constexpr std::uint64_t handled_rights(long abi) {
    std::uint64_t rights = (access_fs_make_sym << 1) - 1;  // every ABI 1 right, bits 0 to 12
    if (abi >= 2) {
        rights |= access_fs_refer;
    }
    if (abi >= 3) {
        rights |= access_fs_truncate;
    }
    if (abi >= 5) {
        rights |= access_fs_ioctl_dev;
    }
    return rights;
}

// Before ABI 5 some file-system access (ioctl on devices, and on older kernels truncation and
// cross-folder renames) stays out of the ruleset's reach.
constexpr bool is_partial(long abi) {
    return abi <= 4;
}

constexpr std::uint64_t rule_rights(std::uint64_t rights, bool is_directory) {
    return is_directory ? rights : rights & file_rights;
}

}  // namespace orilo::sandbox
