# Debian's hardening (dpkg-buildflags with hardening=+all) for every build, set
# here rather than read from dpkg-buildflags: the same flags then hold for any
# build of the tree, without dpkg-dev and without its -O2 -g overriding the
# build type. Flags of later dpkg releases (stack clash, control-flow
# protection) are in too.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The sanitizer build leaves out _FORTIFY_SOURCE: the checked copies of the C
# library's string and memory functions bypass AddressSanitizer's own
# interceptors, and the two report the same fault differently or not at all.
# It needs optimisation, so unoptimised builds go without it as well.
if(NOT ONLYAGAME_SANITIZER_BUILD)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
