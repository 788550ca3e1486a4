# CLI11 and nlohmann-json are header-only, so Debian's copies serve the
# Windows builds as well. Only their own folders are linked into the build
# tree: /usr/include as a whole would hide the target's C library.
set(header_only ${CMAKE_BINARY_DIR}/header-only)
foreach(header CLI/CLI.hpp nlohmann/json.hpp)
    cmake_path(GET header PARENT_PATH folder)
    find_path(${folder}_INCLUDE_DIR ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(MAKE_DIRECTORY ${header_only})
    file(CREATE_LINK ${${folder}_INCLUDE_DIR}/${folder} ${header_only}/${folder} SYMBOLIC)
endforeach()
add_library(header_only INTERFACE)
target_include_directories(header_only SYSTEM INTERFACE ${header_only})
