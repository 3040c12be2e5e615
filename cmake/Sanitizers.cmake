# A build for finding memory faults and undefined behaviour: every target of the project, the
# framework code compiled into them included, under AddressSanitizer and
# UndefinedBehaviorSanitizer. scripts/build-and-test-sanitized.sh builds and tests it.
option(KORVID_SANITIZERS "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(KORVID_SANITIZERS)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
