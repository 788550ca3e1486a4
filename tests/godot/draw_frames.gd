# Run by Godot 3 as its main loop: plays each SpriteFrames resource named
# after "--" in an AnimatedSprite at (0, 0), not centred, on a viewport the
# size of its first frame, and saves every frame as the engine draws it over
# magenta: OUT/CASE-K.png, K from 0, CASE the resource's folder; and
# OUT/CASE.json with the animation's name, frame count, rate and loop.
# Usage: godot3 --path PROJECT -s draw_frames.gd -- OUT res://CASE/NAME.tres...
extends SceneTree

var out = ""
var resources = []
var sprite = null
var drawing = -1
var waited = 0


func _initialize():
	var args = Array(OS.get_cmdline_args())
	var after = args.find("--")
	out = args[after + 1]
	resources = args.slice(after + 2, args.size() - 1)
	VisualServer.set_default_clear_color(Color(1, 0, 1))
	start_next()


# The next resource on the viewport, or the end.
func start_next():
	if sprite != null:
		sprite.queue_free()
		sprite = null
	if resources.empty():
		quit()
		return
	var path = resources.pop_front()
	var frames = load(path)
	var animation = frames.get_animation_names()[0]
	sprite = AnimatedSprite.new()
	sprite.frames = frames
	sprite.animation = animation
	sprite.centered = false
	sprite.set_meta("case", path.get_base_dir().get_file())
	get_root().add_child(sprite)
	get_root().size = frames.get_frame(animation, 0).get_size()
	var told = {
		"name": animation,
		"frames": frames.get_frame_count(animation),
		"speed": frames.get_animation_speed(animation),
		"loop": frames.get_animation_loop(animation),
	}
	var file = File.new()
	file.open(out + "/" + sprite.get_meta("case") + ".json", File.WRITE)
	file.store_string(to_json(told))
	file.close()
	drawing = 0
	waited = 0
	sprite.frame = 0


# Each frame is saved once the engine has drawn it: a few idle steps after it is set.
func _idle(_delta):
	if sprite == null:
		return false
	waited += 1
	if waited < 3:
		return false
	var image = get_root().get_texture().get_data()
	image.flip_y()
	image.save_png("%s/%s-%d.png" % [out, sprite.get_meta("case"), drawing])
	drawing += 1
	waited = 0
	if drawing == sprite.frames.get_frame_count(sprite.animation):
		start_next()
	else:
		sprite.frame = drawing
	return false
