// The "video" behavior playing a file or an http(s) URL through a filter graph: the graph
// connects its source and decoders to the control's own renderer filter, which converts each
// sample into the frame; the presenter's step repaints when a new frame arrived and ends the
// stream's streaming once it reached its end.
#pragma once

#include <dshow.h>
#include <streams.h>

#include "gool/video_converters.h"
#include "html/behaviors/video_ctl.h"

namespace html::behavior {

class ds_video_ctl;

// The renderer filter: takes the video subtypes the converters read, hands each format to its
// owner and converts each sample into the owner's frame.
class VideoRenderer : public CBaseVideoRenderer {
public:
  explicit VideoRenderer(ds_video_ctl* owner);
  ~VideoRenderer() override;

  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT SetMediaType(const CMediaType* type) override;
  HRESULT DoRenderSample(IMediaSample* sample) override;
  // A coordinated video has no presenter of its own to notice the end: the view is asked to
  // end the streaming.
  HRESULT EndOfStream() override;
  HRESULT OnStartStreaming() override;
  HRESULT OnStopStreaming() override;

  // Not counted; cleared by the owner's unload, after which samples are refused.
  ds_video_ctl* owner;
  BITMAPINFOHEADER header{};
  CMediaType accepted;
};

class ds_video_ctl : public video_ctl {
public:
  ds_video_ctl() = default;
  ~ds_video_ctl() override;

  bool on_event(view* v, element* e, event& evt) override;

  bool load(const tool::url& source) override;
  void unload() override;
  bool is_loaded() const override { return state_is_true(loaded_state); }
  bool is_ended() const override;
  double get_duration() const override;
  gool::size get_frame_size() const override;
  bool play() override;
  void stop() override;
  bool is_playing() const override { return state_is_true(playing_state); }
  void rewind() override;
  bool set_position(double seconds) override;
  double get_position() const override;
  bool set_audio_volume(double volume) override;
  double get_audio_volume() const override;
  bool set_audio_balance(double balance) override;
  double get_audio_balance() const override;
  void on_stream_started() override;
  virtual void on_stream_stopped(int reason);
  uint32_t step_frame(view* v, element* e) override;

  // From the renderer's SetMediaType: the new format; "videoready" posted. Returns 1.
  HRESULT set_format(int code, const BITMAPINFOHEADER& header, bool rgb_rows);
  // From the renderer's DoRenderSample, inside the frame lock: the sample's bytes into the
  // frame (made at the format's size on the first sample); false without a picture size.
  bool write_frame(tool::bytes sample);

  tool::handle<gool::color_space_converter> converter;
  IFilterGraph* graph = nullptr;
  IMediaControl* media_control = nullptr;
  IBasicAudio* basic_audio = nullptr;
  IQualProp* quality = nullptr;
  IBaseFilter* renderer = nullptr;
  IMediaSeeking* seeking = nullptr;
  int loaded_state = state_unknown;
  int playing_state = state_unknown;
  BITMAPINFOHEADER format{};
  // The RGB subtypes' rows run bottom up unless the height is negative.
  bool bottom_up = false;
  uint32_t last_counter = 0;
  int color_space = 0;

private:
  bool build_graph();
  void release_interfaces();
  // Drops the frame and its format, so that the next format is posted as news.
  void forget_format();
  VideoRenderer* renderer_filter() const { return static_cast<VideoRenderer*>(renderer); }
  // The text RenderFile takes for the URL; empty when this document may not open it.
  tool::ustring media_text(const tool::url& source) const;
};

}  // namespace html::behavior
