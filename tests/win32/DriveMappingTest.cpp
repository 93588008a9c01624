#include "platform/win32/DriveMapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using win32::PathRefusal;

// One path case. from is the input; to holds the expected path on success, or refusal holds the
// expected reason when the path is refused.
struct MappingCase {
    const char* name;
    const char* from;
    const char* to;  // nullptr when refused
    std::optional<PathRefusal> refusal;
};

// A backslash in the listing that CTest reads would join two test names.
void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives gtest the case's own name, so each case name must be letters and digits to make a valid
// test name.
std::string caseName(const ::testing::TestParamInfo<MappingCase>& info) {
    return info.param.name;
}

class ToNative : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ToNative, MapsDriveCToTheRoot) {
    const MappingCase& c = GetParam();
    const win32::MappedPath mapped = win32::toNativePath(QString::fromLatin1(c.from));
    EXPECT_EQ(mapped.refusal, c.refusal);
    // The path is compared only when the case expects one; a refused case checks only the refusal.
    if (c.to != nullptr) {
        EXPECT_EQ(mapped.path, QString::fromLatin1(c.to));
    }
}

// The expected results show these rules: dot-dot above the root stays at /, as in "C:\.." to "/";
// a UNC share counts as another drive, not as a relative path; a digit before the colon is no
// drive letter, so the path is not absolute; a drive with no backslash after it, as in "C:etc" or
// "C:", is relative.
INSTANTIATE_TEST_SUITE_P(
    Paths, ToNative,
    ::testing::Values(
        MappingCase{"Etc", "C:\\etc", "/etc", std::nullopt},
        MappingCase{"Root", "C:\\", "/", std::nullopt},
        MappingCase{"LowerCaseDrive", "c:\\etc", "/etc", std::nullopt},
        // Windows names are case-blind: an existing folder is found.
        MappingCase{"UpperCaseName", "C:\\ETC", "/etc", std::nullopt},
        MappingCase{"MixedCaseFile", "C:\\Etc\\PASSWD", "/etc/passwd", std::nullopt},
        MappingCase{"ForwardSlashes", "C:/etc/", "/etc", std::nullopt},
        MappingCase{"RepeatedSeparators", "C:\\etc\\\\fonts\\", "/etc/fonts", std::nullopt},
        MappingCase{"DotDot", "C:\\etc\\..\\usr", "/usr", std::nullopt},
        MappingCase{"DotDotAtRoot", "C:\\..", "/", std::nullopt},
        // A missing name keeps its spelling: opening it fails as on Windows.
        MappingCase{"MissingName", "C:\\etc\\NoSuchThing", "/etc/NoSuchThing", std::nullopt},
        MappingCase{"OtherDrive", "D:\\etc", nullptr, PathRefusal::OtherDrive},
        MappingCase{"OtherDriveLowerCase", "z:\\", nullptr, PathRefusal::OtherDrive},
        MappingCase{"UncShare", "\\\\server\\share", nullptr, PathRefusal::OtherDrive},
        MappingCase{"DriveRelative", "C:etc", nullptr, PathRefusal::NotAbsolute},
        MappingCase{"DriveOnly", "C:", nullptr, PathRefusal::NotAbsolute},
        MappingCase{"RootWithoutDrive", "\\etc", nullptr, PathRefusal::NotAbsolute},
        MappingCase{"Relative", "etc", nullptr, PathRefusal::NotAbsolute},
        MappingCase{"DigitDrive", "1:\\etc", nullptr, PathRefusal::NotAbsolute},
        MappingCase{"Empty", "", nullptr, PathRefusal::NotAbsolute}),
    caseName);

class ToWindows : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ToWindows, PutsTheRootOnDriveC) {
    const MappingCase& c = GetParam();
    const win32::MappedPath mapped = win32::toWindowsPath(QString::fromLatin1(c.from));
    EXPECT_EQ(mapped.refusal, c.refusal);
    if (c.to != nullptr) {
        EXPECT_EQ(mapped.path, QString::fromLatin1(c.to));
    }
}

// Trailing and repeated slashes collapse, so "//etc//fonts" gives C:\etc\fonts. A relative or
// empty native path is NotMapped rather than NotAbsolute.
INSTANTIATE_TEST_SUITE_P(
    Paths, ToWindows,
    ::testing::Values(MappingCase{"Etc", "/etc", "C:\\etc", std::nullopt},
                      MappingCase{"Root", "/", "C:\\", std::nullopt},
                      MappingCase{"TrailingSlash", "/etc/", "C:\\etc", std::nullopt},
                      MappingCase{"RepeatedSlashes", "//etc//fonts", "C:\\etc\\fonts",
                                  std::nullopt},
                      MappingCase{"Relative", "etc", nullptr, PathRefusal::NotMapped},
                      MappingCase{"Empty", "", nullptr, PathRefusal::NotMapped}),
    caseName);

// ASSERT stops the loop at the first folder that does not map, because its empty result would make
// the reverse check meaningless.
TEST(DriveMapping, RoundTripsExistingFolders) {
    for (const char* native : {"/", "/etc", "/etc/fonts", "/usr/share"}) {
        const auto windows = win32::toWindowsPath(QString::fromLatin1(native));
        ASSERT_TRUE(windows.ok()) << native;
        EXPECT_EQ(win32::toNativePath(windows.path).path, QString::fromLatin1(native));
    }
}

}  // namespace
