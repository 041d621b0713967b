// Saving over every kind of target: whether the file is replaced, written
// over in place or refused, and that it keeps its content on refusal and
// its inode (in place), links, owner, group, mode and attributes always.
#include "runtime/error.h"
#include "runtime/file_save.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <pwd.h>
#include <sched.h>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

namespace fs = std::filesystem;

enum class Way { Replaced, InPlace, Refused };

// Who saves: root (the row is skipped for anyone else), an ordinary user
// (nobody when the tests run as root), or whoever runs the tests.
enum class Saver { Root, Ordinary, Anyone };

// About the size of a saved game, and the old content a little larger, so
// writing in place must also cut the file.
std::string newContent()
{
    std::string bytes = "Diese Datei geh\xF6rt zu dem Spiel \"Tovrandel\"\r\n";
    for (int k = 0; k < 4050; ++k)
        bytes += k % 2 ? "black\r\n" : "blau\r\n";
    return bytes;
}

std::string oldContent(std::size_t size = 30000)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += "alter Spielstand\r\n";
    return bytes;
}

uid_t nobodyUid()
{
    const passwd* pw = ::getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

gid_t nogroupGid()
{
    const group* gr = ::getgrnam("nogroup");
    return gr ? gr->gr_gid : 65534;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// What a row compares before and after the save.
struct Identity {
    bool exists = false;
    bool isLink = false; // the saved name itself
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::map<std::string, std::string> attributes;
    std::set<std::string> folder; // the names beside the file
};

std::map<std::string, std::string> attributesOf(const std::string& path)
{
    std::map<std::string, std::string> out;
    char names[4096];
    const ssize_t n = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < n; at += ssize_t(std::string(names + at).size()) + 1) {
        const std::string name(names + at);
        char value[4096];
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
        out[name] = std::string(value, std::size_t(std::max<ssize_t>(size, 0)));
    }
    return out;
}

Identity identityOf(const std::string& saved, const std::string& file)
{
    Identity id;
    struct stat st { };
    id.isLink = ::lstat(saved.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (::lstat(file.c_str(), &st) == 0) {
        id.exists = true;
        id.inode = st.st_ino;
        id.links = st.st_nlink;
        id.owner = st.st_uid;
        id.group = st.st_gid;
        id.mode = st.st_mode;
        if (S_ISREG(st.st_mode))
            id.attributes = attributesOf(file);
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path(), ec))
        id.folder.insert(entry.path().filename().string());
    return id;
}

// A POSIX access ACL as the kernel stores it: the owner may read and write,
// nobody and the group may read, others nothing (mode 0640).
std::string accessAcl()
{
    std::string acl;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((v >> (8 * i)) & 0xFF);
    };
    put(2, 4); // version
    const std::uint32_t none = 0xFFFFFFFF;
    for (const auto& [tag, perm, id] : std::vector<std::array<std::uint32_t, 3>> {
             { 0x01, 6, none }, // owner
             { 0x02, 4, nobodyUid() }, // nobody
             { 0x04, 4, none }, // owning group
             { 0x10, 4, none }, // mask
             { 0x20, 0, none }, // others
         }) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return acl;
}

class FileSaveTest;

constexpr const char* kCannotBecomeNobody = "could not become nobody";

struct Target {
    const char* name;
    Saver saver;
    Way expected;
    // Makes the target and returns the name to save to; sets skip to leave
    // the row out.
    std::function<std::string(FileSaveTest&)> make;
};

void PrintTo(const Target& t, std::ostream* os)
{
    *os << t.name;
}

class FileSaveTest : public ::testing::TestWithParam<Target> {
public:
    FileSaveTest()
    {
        // An ordinary user must reach into it.
        fs::permissions(dir.path(), fs::perms(0755));
        // Copies kept aside go here rather than into the home folder.
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    }
    ~FileSaveTest() override
    {
        ::unsetenv("XDG_STATE_HOME");
        for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it)
            (*it)();
    }

    // The user the row saves as.
    bool asNobody() const { return GetParam().saver == Saver::Ordinary && isRoot(); }
    uid_t saverUid() const { return asNobody() ? nobodyUid() : ::geteuid(); }
    gid_t saverGid() const { return asNobody() ? nogroupGid() : ::getegid(); }

    // An existing file of the saver's with the old content.
    std::string existing(
        const std::string& path, mode_t mode, const std::string& bytes = oldContent())
    {
        writeBytes(path, bytes);
        EXPECT_EQ(::chown(path.c_str(), saverUid(), saverGid()), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    std::string folder(const std::string& name, mode_t mode)
    {
        const std::string path = dir.file(name);
        fs::create_directory(path);
        ::chmod(path.c_str(), mode);
        return path;
    }

    // A small tmpfs of its own, in a mount namespace of this process only,
    // with free pages left free.
    std::string smallDisk(std::size_t freePages, const std::string& oldBytes)
    {
        static const bool privateMounts = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string mountPoint = folder("klein", 0755);
        if (!privateMounts
            || ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            skip = "mounting a tmpfs is not permitted here";
            return "";
        }
        cleanups.push_back([mountPoint] { ::umount2(mountPoint.c_str(), MNT_DETACH); });
        const std::string path = existing(mountPoint + "/spiel.txt", 0644, oldBytes);
        struct statvfs vfs { };
        ::statvfs(mountPoint.c_str(), &vfs);
        const std::size_t page = vfs.f_bsize;
        EXPECT_GT(vfs.f_bavail, freePages);
        writeBytes(mountPoint + "/fuellung", std::string((vfs.f_bavail - freePages) * page, 'x'));
        ::statvfs(mountPoint.c_str(), &vfs);
        EXPECT_EQ(vfs.f_bavail, freePages);
        return path;
    }

    // The saver's file, and a link to it in a folder of mode 1777; the link
    // and the folder belong to the users given.
    std::string plantedLink(uid_t linkOwner, uid_t folderOwner)
    {
        if (!isRoot())
            skip = "needs root to give a link to another user";
        inspected = existing(dir.file("ziel.txt"), 0644);
        const std::string shared = folder("tmp", 0755);
        const std::string link = shared + "/spiel.txt";
        fs::create_symlink("../ziel.txt", link);
        EXPECT_EQ(::lchown(link.c_str(), linkOwner, gid_t(-1)), 0);
        EXPECT_EQ(::chown(shared.c_str(), folderOwner, gid_t(-1)), 0);
        EXPECT_EQ(::chmod(shared.c_str(), 01777), 0);
        return link;
    }

    // As chattr +i does, undone when the row ends.
    void markImmutable(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            if (fd >= 0)
                ::close(fd);
            skip = "this file system has no immutable flag";
            return;
        }
        const int immutable = flags | FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &immutable) != 0)
            skip = "not permitted to mark files immutable";
        cleanups.push_back([fd, flags] {
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            ::close(fd);
        });
    }

    // Saves as the row's user: "" when it saved, else the error's text.
    std::string save(const std::string& path)
    {
        const std::string bytes = newContent();
        auto attempt = [&]() -> std::string {
            try {
                runtime::saveFile(path, bytes);
                return "";
            } catch (const runtime::FileError& e) {
                return e.what();
            }
        };
        if (!asNobody())
            return attempt();
        // A state folder of the saver's own, for the copy and the record.
        const std::string nobodysState = state.file("nobody");
        fs::permissions(state.path(), fs::perms(0755));
        fs::create_directories(nobodysState);
        if (::chown(nobodysState.c_str(), nobodyUid(), nogroupGid()) != 0)
            return "no state folder for nobody";
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            std::string result = kCannotBecomeNobody;
            ::setenv("XDG_STATE_HOME", nobodysState.c_str(), 1);
            if (::setgroups(0, nullptr) == 0
                && ::setresgid(nogroupGid(), nogroupGid(), nogroupGid()) == 0
                && ::setresuid(nobodyUid(), nobodyUid(), nobodyUid()) == 0)
                result = attempt();
            const ssize_t written = ::write(pipeFds[1], result.data(), result.size());
            ::_exit(written == ssize_t(result.size()) ? 0 : 1);
        }
        ::close(pipeFds[1]);
        std::string result;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            result.append(buffer, std::size_t(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the saver crashed";
    }

    TempDir dir;
    TempDir state;
    std::string skip;
    std::string inspected; // the file whose identity is compared, if not the saved name
    std::vector<std::function<void()>> cleanups;
};

TEST_P(FileSaveTest, KeepsTheFileWholeAndItself)
{
    const Target& row = GetParam();
    if (row.saver == Saver::Root && !isRoot())
        GTEST_SKIP() << "needs root";
    const std::string path = row.make(*this);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    const std::string file = inspected.empty() ? path : inspected;
    const Identity before = identityOf(path, file);
    const std::string oldBytes = fs::is_regular_file(file) ? readBytes(file) : "";

    const std::string error = save(path);
    if (error == kCannotBecomeNobody)
        GTEST_SKIP() << "root without the right to become nobody";
    const Identity after = identityOf(path, file);

    if (row.expected == Way::Refused) {
        EXPECT_EQ(error, "Datei " + path + " kann nicht erstellt werden");
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(readBytes(file), oldBytes);
        }
    } else {
        EXPECT_EQ(error, "");
        EXPECT_EQ(readBytes(file), newContent());
    }
    EXPECT_EQ(after.exists, before.exists);
    if (row.expected == Way::Replaced) {
        EXPECT_NE(after.inode, before.inode);
    } else {
        EXPECT_EQ(after.inode, before.inode);
    }
    EXPECT_EQ(after.isLink, before.isLink);
    EXPECT_EQ(after.links, before.links);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.attributes, before.attributes);
    EXPECT_EQ(after.folder, before.folder) << "a temporary file left behind";
}

const Target kTargets[] = {
    { "an ordinary file", Saver::Anyone, Way::Replaced,
        [](FileSaveTest& t) { return t.existing(t.dir.file("spiel.txt"), 0640); } },
    { "a file with an ACL and a user attribute", Saver::Anyone, Way::Replaced,
        [](FileSaveTest& t) {
            const std::string path = t.existing(t.dir.file("spiel.txt"), 0640);
            const std::string acl = accessAcl();
            if (::setxattr(path.c_str(), "user.tovrandel", "notiz", 5, 0) != 0
                || ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0)
                    != 0)
                t.skip = "no ACLs or user attributes on this file system";
            return path;
        } },
    { "a file in a folder of mode 0555", Saver::Ordinary, Way::InPlace,
        [](FileSaveTest& t) {
            const std::string folder = t.folder("geteilt", 0755);
            const std::string path = t.existing(folder + "/spiel.txt", 0644);
            ::chmod(folder.c_str(), 0555);
            return path;
        } },
    { "a file in an immutable folder", Saver::Root, Way::InPlace,
        [](FileSaveTest& t) {
            const std::string folder = t.folder("unveraenderlich", 0755);
            const std::string path = t.existing(folder + "/spiel.txt", 0644);
            t.markImmutable(folder);
            return path;
        } },
    { "an immutable file", Saver::Root, Way::Refused,
        [](FileSaveTest& t) {
            const std::string path = t.existing(t.dir.file("spiel.txt"), 0644);
            t.markImmutable(path);
            return path;
        } },
    { "a file with a second hard link", Saver::Anyone, Way::InPlace,
        [](FileSaveTest& t) {
            // Shorter than the new content, so this time the file grows.
            const std::string path = t.existing(t.dir.file("spiel.txt"), 0644, oldContent(1000));
            t.inspected = t.dir.file("zweiter-name.txt");
            fs::create_hard_link(path, t.inspected);
            return path;
        } },
    { "another user's file saved by root", Saver::Root, Way::Replaced,
        [](FileSaveTest& t) {
            const std::string path = t.existing(t.dir.file("spiel.txt"), 0604);
            EXPECT_EQ(::chown(path.c_str(), nobodyUid(), nogroupGid()), 0)
                << "the file could not be given to nobody";
            return path;
        } },
    { "another user's file that all may write, saved by nobody", Saver::Ordinary, Way::InPlace,
        [](FileSaveTest& t) {
            if (!isRoot())
                t.skip = "needs root to make a file of another user";
            const std::string folder = t.folder("offen", 0777);
            const std::string path = folder + "/spiel.txt";
            writeBytes(path, oldContent());
            ::chmod(path.c_str(), 0666);
            return path;
        } },
    { "a symlink", Saver::Anyone, Way::Replaced,
        [](FileSaveTest& t) {
            t.inspected = t.existing(t.dir.file("ziel.txt"), 0644);
            fs::create_symlink("ziel.txt", t.dir.file("verweis.txt"));
            return t.dir.file("verweis.txt");
        } },
    // Links in a sticky folder that all may write, as the system's
    // temporary folder is: only the saver's own and the folder owner's are
    // followed, whatever the kernel's protected_symlinks says.
    { "a link another user planted in a shared folder, saved by root", Saver::Root, Way::Refused,
        [](FileSaveTest& t) { return t.plantedLink(nobodyUid(), ::geteuid()); } },
    { "a link another user planted in a shared folder, saved by nobody", Saver::Ordinary,
        Way::Refused, [](FileSaveTest& t) { return t.plantedLink(1, 0); } },
    { "a link of the shared folder's owner", Saver::Root, Way::Replaced,
        [](FileSaveTest& t) { return t.plantedLink(nobodyUid(), nobodyUid()); } },
    // In place: nobody may not make files beside the target.
    { "the saver's own link in a shared folder", Saver::Ordinary, Way::InPlace,
        [](FileSaveTest& t) { return t.plantedLink(nobodyUid(), 0); } },
    // 16 KiB free: the new 28 KB do not fit beside the old 30 KB, but in
    // their place.
    { "a nearly full disk: room for one copy, not for two", Saver::Root, Way::InPlace,
        [](FileSaveTest& t) { return t.smallDisk(4, oldContent()); } },
    { "a nearly full disk: no room even for one copy", Saver::Root, Way::Refused,
        [](FileSaveTest& t) { return t.smallDisk(3, oldContent(1000)); } },
    { "a read-only file, saved by root", Saver::Root, Way::Refused,
        [](FileSaveTest& t) { return t.existing(t.dir.file("spiel.txt"), 0444); } },
    { "a read-only file, saved by an ordinary user", Saver::Ordinary, Way::Refused,
        [](FileSaveTest& t) { return t.existing(t.dir.file("spiel.txt"), 0444); } },
    { "a FIFO", Saver::Anyone, Way::Refused,
        [](FileSaveTest& t) {
            ::mkfifo(t.dir.file("fifo.txt").c_str(), 0666);
            return t.dir.file("fifo.txt");
        } },
    { "a device", Saver::Root, Way::Refused,
        [](FileSaveTest& t) {
            // Our own node of the null device.
            if (::mknod(t.dir.file("geraet.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                t.skip = "cannot make a device node here";
            return t.dir.file("geraet.txt");
        } },
    { "a folder", Saver::Anyone, Way::Refused,
        [](FileSaveTest& t) { return t.folder("ordner.txt", 0755); } },
    { "a folder that vanished", Saver::Anyone, Way::Refused,
        [](FileSaveTest& t) {
            const std::string folder = t.folder("weg", 0755);
            fs::remove(folder);
            return folder + "/spiel.txt";
        } },
};

INSTANTIATE_TEST_SUITE_P(Targets, FileSaveTest, ::testing::ValuesIn(kTargets),
    [](const ::testing::TestParamInfo<Target>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
