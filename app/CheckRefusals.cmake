# Runs murel with inputs it must refuse and fails unless each run exits non-zero with its message:
# a scene the build list lacks, a first scene that does not load, replay headers and frames out
# of range, and a story run whose preference store cannot be opened.
# cmake -DMUREL=<murel> -DASSETS=<built assets> -DWORK=<scratch folder> -P CheckRefusals.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/broken/Scenes)
file(CREATE_LINK ${ASSETS}/Resources ${WORK}/broken/Resources SYMBOLIC)
file(WRITE ${WORK}/broken/Scenes/BuildList.json [=[{"scenes": ["Assets/Scenes/Broken.scene"]}]=])
file(WRITE ${WORK}/broken/Scenes/Broken.scene "{\"objects\": [")
set(header [=[{"murelInputRecording": 1, "frameTime": 0.016666, "scene": ""]=])
set(i 0)
foreach(bad IN ITEMS [=["width": 0}]=] [=["width": -5}]=] [=["height": 1e20}]=] [=["width": "wide"}]=]
                     [=["seed": -1}]=] [=["scene": 3}]=])
  math(EXPR i "${i} + 1")
  file(WRITE ${WORK}/header-${i}.jsonl "${header}, ${bad}\n")
endforeach()
file(WRITE ${WORK}/last-frame.jsonl "${header}}\n{\"frame\": 2147483647, \"posts\": [[\"Jump\", true]]}\n")
file(WRITE ${WORK}/frame-text.jsonl "${header}}\n{\"frame\": 2.5, \"posts\": [[\"Jump\", true]]}\n")

# name | expected text on stderr or stdout | arguments, joined by ^
set(cases
  "unknown scene|the build list has no scene 'NoSuchScene' (it has MenuScene, IntroScene|play^--scene^NoSuchScene^--frames^3"
  "broken first scene|Scene 'Broken' failed to load: Broken.scene: not valid JSON|--assets^${WORK}/broken^play^--frames^3"
  "width 0|width must be an integer from 1 to 16384, not 0|play^--replay^${WORK}/header-1.jsonl"
  "width -5|width must be an integer from 1 to 16384, not -5|play^--replay^${WORK}/header-2.jsonl"
  "height 1e20|height must be an integer from 1 to 16384|play^--replay^${WORK}/header-3.jsonl"
  "width text|width must be an integer|play^--replay^${WORK}/header-4.jsonl"
  "seed -1|seed must be an integer from 0 to 4294967295, not -1|play^--replay^${WORK}/header-5.jsonl"
  "scene number|scene must be a scene name|play^--replay^${WORK}/header-6.jsonl"
  "last frame INT_MAX|last-frame.jsonl:2: frame 2147483647 is outside 0 to|play^--replay^${WORK}/last-frame.jsonl"
  "fractional frame|frame-text.jsonl:2: a frame number must be an integer|play^--replay^${WORK}/frame-text.jsonl"
  "store cannot be opened|the start: an error was logged: The preference store|--prefs^${MUREL}/prefs.db^autoplay^--limit^5")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  list(GET parts 2 args)
  string(REPLACE "^" ";" args "${args}")
  execute_process(COMMAND ${MUREL} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: murel ${args} exited 0:\n${out}\n${err}")
  endif()
  string(FIND "${out}${err}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${name}: murel ${args} exited ${rc} without '${expected}':\n${out}\n${err}")
  endif()
  message(STATUS "${name}: refused (${rc})")
endforeach()
file(REMOVE_RECURSE ${WORK})
