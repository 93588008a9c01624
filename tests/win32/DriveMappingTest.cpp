#include "platform/win32/DriveMapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using win32::PathRefusal;

struct MappingCase {
    const char* from;
    const char* to;  // nullptr when refused
    std::optional<PathRefusal> refusal;
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.from;
}

class ToNative : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ToNative, MapsDriveCToTheRoot) {
    const MappingCase& c = GetParam();
    const win32::MappedPath mapped = win32::toNativePath(QString::fromLatin1(c.from));
    EXPECT_EQ(mapped.refusal, c.refusal);
    if (c.to != nullptr) {
        EXPECT_EQ(mapped.path, QString::fromLatin1(c.to));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ToNative,
    ::testing::Values(MappingCase{"C:\\etc", "/etc", std::nullopt},
                      MappingCase{"C:\\", "/", std::nullopt},
                      MappingCase{"c:\\etc", "/etc", std::nullopt},
                      // Windows names are case-blind: an existing folder is found.
                      MappingCase{"C:\\ETC", "/etc", std::nullopt},
                      MappingCase{"C:\\Etc\\PASSWD", "/etc/passwd", std::nullopt},
                      MappingCase{"C:/etc/", "/etc", std::nullopt},
                      MappingCase{"C:\\etc\\\\fonts\\", "/etc/fonts", std::nullopt},
                      MappingCase{"C:\\etc\\..\\usr", "/usr", std::nullopt},
                      MappingCase{"C:\\..", "/", std::nullopt},
                      // A missing name keeps its spelling: opening it fails as on Windows.
                      MappingCase{"C:\\etc\\NoSuchThing", "/etc/NoSuchThing", std::nullopt},
                      MappingCase{"D:\\etc", nullptr, PathRefusal::OtherDrive},
                      MappingCase{"z:\\", nullptr, PathRefusal::OtherDrive},
                      MappingCase{"\\\\server\\share", nullptr, PathRefusal::OtherDrive},
                      MappingCase{"C:etc", nullptr, PathRefusal::NotAbsolute},
                      MappingCase{"C:", nullptr, PathRefusal::NotAbsolute},
                      MappingCase{"\\etc", nullptr, PathRefusal::NotAbsolute},
                      MappingCase{"etc", nullptr, PathRefusal::NotAbsolute},
                      MappingCase{"1:\\etc", nullptr, PathRefusal::NotAbsolute},
                      MappingCase{"", nullptr, PathRefusal::NotAbsolute}));

class ToWindows : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ToWindows, PutsTheRootOnDriveC) {
    const MappingCase& c = GetParam();
    const win32::MappedPath mapped = win32::toWindowsPath(QString::fromLatin1(c.from));
    EXPECT_EQ(mapped.refusal, c.refusal);
    if (c.to != nullptr) {
        EXPECT_EQ(mapped.path, QString::fromLatin1(c.to));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ToWindows,
                         ::testing::Values(MappingCase{"/etc", "C:\\etc", std::nullopt},
                                           MappingCase{"/", "C:\\", std::nullopt},
                                           MappingCase{"/etc/", "C:\\etc", std::nullopt},
                                           MappingCase{"//etc//fonts", "C:\\etc\\fonts",
                                                       std::nullopt},
                                           MappingCase{"etc", nullptr, PathRefusal::NotMapped},
                                           MappingCase{"", nullptr, PathRefusal::NotMapped}));

TEST(DriveMapping, RoundTripsExistingFolders) {
    for (const char* native : {"/", "/etc", "/etc/fonts", "/usr/share"}) {
        const auto windows = win32::toWindowsPath(QString::fromLatin1(native));
        ASSERT_TRUE(windows.ok()) << native;
        EXPECT_EQ(win32::toNativePath(windows.path).path, QString::fromLatin1(native));
    }
}

}  // namespace
