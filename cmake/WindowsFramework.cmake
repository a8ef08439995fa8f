# The framework built for Windows: SkinUI over the system's own user32, gdi32,
# GDI+ and text services, and the programs that show it (the gallery and the
# sample skin program), linked statically so that Wine needs no MinGW runtime
# beside them.
#
# What the Linux build takes from Debian's packages comes here from the
# MinGW side where Debian has it (zlib), and otherwise from the same
# packaged headers: stb_image is a header-only library, compiled here once.
# Zip-packed skins are left out: Debian ships no minizip for MinGW.
find_package(ZLIB REQUIRED)

set(windows_include ${CMAKE_BINARY_DIR}/include)
# The image limits the framework shares with our layer are plain C++ (one
# header and its reader); stb_image is the packaged header. Both are copied
# beside the build, as the folders they live in also hold Linux-only headers.
configure_file(${CMAKE_SOURCE_DIR}/platform/win32/include/layer/ImageBounds.h ${windows_include}/layer/ImageBounds.h
               COPYONLY)
configure_file(/usr/include/stb/stb_image.h ${windows_include}/stb/stb_image.h COPYONLY)
file(WRITE ${CMAKE_BINARY_DIR}/StbImage.cpp "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n")

add_compile_options(-Wall -Wextra)
add_compile_definitions(UNICODE _UNICODE NOMINMAX KESTROVA_NO_ZIP_SKINS)
add_link_options(-static)

add_library(skinui_windows_support STATIC ${CMAKE_SOURCE_DIR}/platform/win32/src/gdi/ImageBounds.cpp
                                          ${CMAKE_BINARY_DIR}/StbImage.cpp)
target_include_directories(skinui_windows_support PUBLIC ${windows_include})
# stb_image's own code is not ours to warn about.
set_source_files_properties(${CMAKE_BINARY_DIR}/StbImage.cpp PROPERTIES COMPILE_OPTIONS "-w")

set(skinui_sources)
foreach(folder core control window render)
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/SkinUI/${folder}/*.cpp)
  list(APPEND skinui_sources ${folder_sources})
endforeach()
add_library(SkinUI STATIC ${skinui_sources})
target_include_directories(SkinUI PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(SkinUI PUBLIC skinui_windows_support ZLIB::ZLIB gdiplus msimg32 imm32 comctl32 ole32
                                    oleaut32 uuid gdi32 user32 kernel32 shlwapi)

add_subdirectory(examples/gallery)

# The sample skin program of the display tests, with its skin laid beside it
# as sample_skin/.
add_executable(skinui_sample_peer ${CMAKE_SOURCE_DIR}/tests/SkinUI/window/peer/SampleSkinPeer.cpp
                                  ${CMAKE_SOURCE_DIR}/examples/gallery/ControlTreeDump.cpp)
target_include_directories(skinui_sample_peer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(skinui_sample_peer PRIVATE SkinUI)
set_target_properties(skinui_sample_peer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sample)
foreach(skin_file sample_skin.xml sample_row.xml)
  configure_file(${CMAKE_SOURCE_DIR}/tests/SkinUI/window/sample/${skin_file}
                 ${CMAKE_BINARY_DIR}/sample/sample_skin/${skin_file} COPYONLY)
endforeach()
