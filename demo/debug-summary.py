# Prints the summary of a velko-inspect transcript (one line of JSON a message): the messages
# by name, where the debugged code stopped and the stopped function's variables; ends with 1
# when the program did not end by itself with 0 or never stopped.
import json
import sys

counts, stops, variables, exited = {}, [], [], None
with open(sys.argv[1], encoding="utf-8") as transcript:
    for line in transcript:
        message = json.loads(line)
        if isinstance(message, dict):
            if message.get("inspector") == "exited":
                exited = message
            continue
        name, _, data = message
        counts[name] = counts.get(name, 0) + 1
        if name == "atBreakpoint":
            stops.append(data)
        elif name == "frameVariables":
            variables.append(data)
print("  messages: " + ", ".join(f"{name} {count}" for name, count in counts.items()))
for file, line, stack in stops:
    print(f"  stopped at {file}:{line} in {stack[0]['name'] if stack else '?'}")
for frame in variables:
    local = frame.get("local", {}).get("properties", {})
    print("  its variables: " + ", ".join(f"{name} = {value.get('caption', value)}" for name, value in local.items()))
ended = exited and exited.get("status") == 0 and exited.get("signal") == 0
print(f"  the debugged sample ended with {exited.get('status') if exited else 'nothing'}")
sys.exit(0 if ended and stops else 1)
