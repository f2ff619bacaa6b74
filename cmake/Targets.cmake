# The build folder is laid out like an installation of the suite:
#   bin/              programs
#   lib/              libraries that the host shares with its add-ons
#   lib/addons/NAME/  one add-on: libNAME.so and its resources
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(RELVANE_ADDONS_DIR ${PROJECT_BINARY_DIR}/lib/addons)

# relvane_add_library(<name> SHARED|STATIC SOURCES <file>... [PUBLIC <lib>...] [PRIVATE <lib>...])
function(relvane_add_library name kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;PUBLIC;PRIVATE")
    add_library(${name} ${kind} ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# relvane_add_addon(<name> EXPORTS <symbol>... SOURCES <file>... [PRIVATE <lib>...])
# A library that is loaded at run time and shows nothing but the named C symbols.
function(relvane_add_addon name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXPORTS;SOURCES;PRIVATE")
    relvane_add_library(${name} MODULE SOURCES ${arg_SOURCES} PRIVATE ${arg_PRIVATE})

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: @arg_EXPORTS@; local: *; };\n" @ONLY)
    target_link_options(${name} PRIVATE LINKER:--version-script=${script})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${RELVANE_ADDONS_DIR}/${name}
        LINK_DEPENDS ${script})
endfunction()
