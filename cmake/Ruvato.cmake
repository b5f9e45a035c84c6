# Helpers shared by every folder's CMakeLists.

# Sources of a folder, without those of sub-folders that have their own
# CMakeLists (they are libraries of their own).
function(ruvato_collect_sources out dir)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
    foreach(list IN LISTS nested)
        get_filename_component(sub ${list} DIRECTORY)
        list(FILTER files EXCLUDE REGEX "^${sub}/")
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Target name of a subsystem folder: "ui/controls" -> "ui_controls".
function(ruvato_target_name out dir)
    string(REPLACE "/" "_" name ${dir})
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# ruvato_library(DEPS lib... [SYSTEM_DEPS target...] [LAYERS sub-folder...]) in a
# subsystem folder: one static library of every source below the folder, named after
# the folder. DEPS are the subsystem libraries it includes from; LAYERS orders its
# sub-folders, lowest first. scripts/check-layers holds the includes to both.
function(ruvato_library)
    cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS;LAYERS" ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    ruvato_target_name(name ${rel})
    ruvato_collect_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS} Threads::Threads)
    else()
        # A folder whose first sources have not landed yet: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_DEPS} Threads::Threads)
    endif()
    set_property(GLOBAL APPEND PROPERTY RUVATO_LIBRARIES ${name})
endfunction()
