# JUCE 7.0.5's VST3 wrapper copies each input bus's channel mapping, and with it a std::vector, in
# every process call: an allocation and a release on the audio thread in each block. Later
# versions of the framework take a reference there. The wrapper includes the header through the
# module path, so a corrected copy of that one header, written into the build folder at configure
# time and put first on the target's include path, takes its place; the installed framework is
# left as it is.
function(korvid_mend_vst3_wrapper target)
    set(header juce_audio_processors/format_types/juce_VST3Common.h)
    set(installed ${JUCE_MODULES_DIR}/${header})
    set(mended_root ${CMAKE_CURRENT_BINARY_DIR}/framework_mends)
    set(mended ${mended_root}/${header})
    set(copying "const auto mapping = map[busIndex];")
    set(referring "const auto& mapping = map[busIndex];")

    file(READ ${installed} text)
    string(FIND "${text}" "${copying}" found)

    if(found EQUAL -1)
        message(FATAL_ERROR "${installed} has no line '${copying}': this framework version needs "
                            "another mend of its VST3 wrapper, or none (see cmake/Vst3WrapperMend.cmake).")
    endif()

    string(REPLACE "${copying}" "${referring}" text "${text}")

    # Rewritten only when it changes, so that a new configure does not rebuild the wrapper.
    set(current "")
    if(EXISTS ${mended})
        file(READ ${mended} current)
    endif()
    if(NOT current STREQUAL text)
        file(WRITE ${mended} "${text}")
    endif()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${installed})
    target_include_directories(${target} BEFORE PRIVATE ${mended_root})
endfunction()
