inherited frmWvtr57: TfrmWvtr57
  Width = 573
  Height = 460
  Caption = 'frmWvtr57'
  inherited pgOption: TExtPageControl
    Width = 424
    Height = 383
    ActivePage = tsOption1
    inherited tsOption1: TTabSheet
      object lbl01: TLabel
        Left = 9
        Top = 23
        Width = 72
        Height = 13
        Caption = '选择检视依据'
        FocusControl = cbo01
      end
      object cbo01: TComboBox
        Left = 92
        Top = 20
        Width = 87
        Height = 21
        Style = csDropDownList
        TabOrder = 0
        OnExit = cbo01Exit
        Items.Strings = (
          '按源工单'
          '按订单'
          '按工单')
      end
      object lbl04: TLabel
        Left = 27
        Top = 63
        Width = 48
        Height = 13
        Caption = '选择工厂'
        FocusControl = ed04
      end
      object ed04: TEdit
        Left = 92
        Top = 59
        Width = 85
        Height = 21
        Hint = '[F2]工厂信息查询'
        TabOrder = 1
        OnExit = ed04Exit
      end
      object F2Button2: TF2Button
        Left = 179
        Top = 59
        Width = 21
        Height = 21
        Hint = '工厂信息查询'
        GlyphIndex = 63
        F2Control = ed04
      end
      object sp02: TSelectPanel
        Left = 12
        Top = 93
        Width = 180
        Height = 97
        Caption = '选择检视编号'
        TabOrder = 2
        BeginWords.Strings = (
          '起'
          '起')
        CanOpenWin = True
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]检视编号查询'
          '检视编号查询'
          '[F2]检视编号查询'
          '检视编号查询'
          '[F2]检视编号查询'
          '检视编号查询'
          '多选-删除一笔信息'
          '多选-删除己选信息')
        ColumnsAutoSize = True
        DateSign = '/'
        FinalWords.Strings = (
          '止'
          '止')
        GlyphIndex = 8
        HideSelection = False
        HintWord = '区间选择'
        OtherHeight = 64
        OtherWidth = 353
        ShowColumnHeader = False
        Style = sp_UserChoice
        UseDiscard = False
        UserChoice = True
        UseVertical = False
        ValueType = vt_String
      end
      object lbl03: TLabel
        Left = 5
        Top = 206
        Width = 84
        Height = 13
        Caption = '选择检视截止日'
        FocusControl = med03
      end
      object med03: TMaskEdit
        Left = 101
        Top = 202
        Width = 76
        Height = 21
        Hint = '[F2]日期快手'
        TabOrder = 3
      end
      object F2Button1: TF2Button
        Left = 179
        Top = 202
        Width = 21
        Height = 21
        Hint = '日期快手'
        GlyphIndex = 9
        F2Control = med03
      end
      object sp05: TSelectPanel
        Left = 12
        Top = 244
        Width = 181
        Height = 97
        Caption = '选择工单入库仓库'
        TabOrder = 4
        BeginWords.Strings = (
          '起'
          '起')
        CanOpenWin = True
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '多选-删除一笔信息'
          '多选-删除己选信息')
        ColumnsAutoSize = True
        DateSign = '/'
        FinalWords.Strings = (
          '止'
          '止')
        GlyphIndex = 63
        HideSelection = False
        HintWord = '区间选择'
        OtherHeight = 64
        OtherWidth = 353
        ShowColumnHeader = False
        Style = sp_Discrete
        UseDiscard = False
        UserChoice = True
        UseVertical = False
        ValueType = vt_String
      end
      object sp10: TSelectPanel
        Left = 213
        Top = 13
        Width = 179
        Height = 97
        Caption = '选择工单单身材料仓库'
        TabOrder = 5
        BeginWords.Strings = (
          '起'
          '起')
        CanOpenWin = True
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '多选-删除一笔信息'
          '多选-删除己选信息')
        ColumnsAutoSize = True
        DateSign = '/'
        FinalWords.Strings = (
          '止'
          '止')
        GlyphIndex = 63
        HideSelection = False
        HintWord = '区间选择'
        OtherHeight = 64
        OtherWidth = 353
        ShowColumnHeader = False
        Style = sp_Discrete
        UseDiscard = False
        UserChoice = True
        UseVertical = False
        ValueType = vt_String
      end
      object lbl11: TLabel
        Left = 208
        Top = 144
        Width = 192
        Height = 13
        Caption = '选择计算材料库存量可用量仓库来源'
        FocusControl = cbo11
      end
      object cbo11: TComboBox
        Left = 208
        Top = 168
        Width = 145
        Height = 21
        Style = csDropDownList
        TabOrder = 6
        OnChange = cbo11Change
        Items.Strings = (
          '选择仓库'
          '工单单身材料仓库')
      end
      object sp12: TSelectPanel
        Left = 207
        Top = 228
        Width = 193
        Height = 110
        Caption = '选择仓库'
        TabOrder = 7
        BeginWords.Strings = (
          '起'
          '起')
        CanOpenWin = True
        ChildHints.Strings = (
          '用户自定输入方式'
          '区间选择-起始信息'
          '区间选择-起始信息开窗'
          '区间选择-截止信息'
          '区间选择-截止信息开窗'
          '[F2]仓库信息查询'
          '仓库信息查询'
          '删除一笔信息'
          '删除己选信息')
        ColumnsAutoSize = True
        DateSign = '/'
        FinalWords.Strings = (
          '止'
          '止')
        GlyphIndex = 63
        HideSelection = False
        HintWord = '区间选择'
        OtherHeight = 45
        OtherWidth = 353
        ShowColumnHeader = False
        Style = sp_Discrete
        UseDiscard = False
        UserChoice = True
        UseVertical = False
        ValueType = vt_String
      end
    end
    object TabSheet1: TTabSheet
      Caption = '高级选项'
      ImageIndex = 2
      PageIndex = 1
      object lbl06: TLabel
        Left = 20
        Top = 50
        Width = 120
        Height = 13
        Caption = '请选择计算不足量公式'
        FocusControl = cbo06
      end
      object cbo06: TComboBox
        Left = 158
        Top = 49
        Width = 173
        Height = 21
        Style = csDropDownList
        TabOrder = 0
        Items.Strings = (
          '库存量－需求量'
          '可用量－需求量'
          '库存包装量－需求包装量'
          '可用包装量－需求包装量')
      end
      object chk07: TBitCheckBox
        Left = 20
        Top = 80
        Width = 138
        Height = 13
        Caption = '仅打印不足者'
        TabOrder = 1
      end
      object chk08: TBitCheckBox
        Left = 20
        Top = 106
        Width = 105
        Height = 13
        Caption = '打印取替代料'
        TabOrder = 2
      end
      object lbl09: TLabel
        Left = 20
        Top = 137
        Width = 72
        Height = 13
        Caption = '选择审核状态'
        FocusControl = cbo09
      end
      object cbo09: TComboBox
        Left = 105
        Top = 134
        Width = 92
        Height = 21
        Style = csDropDownList
        TabOrder = 3
        Items.Strings = (
          '已审核'
          '未审核'
          '作废'
          '全部')
      end
      object lbl13: TLabel
        Left = 45
        Top = 168
        Width = 48
        Height = 13
        Caption = '选择类型'
        FocusControl = cbo13
      end
      object cbo13: TComboBox
        Left = 105
        Top = 166
        Width = 92
        Height = 21
        Style = csDropDownList
        TabOrder = 5
        Items.Strings = (
          '工程品号'
          '正式品号'
          '全部')
      end
      object rdg06: TKvRadioGroup
        Left = 20
        Top = 200
        Width = 320
        Height = 41
        Caption = '请选择计算不足量公式'
        Columns = 2
        TabOrder = 4
        Visible = False
        Items.Strings = (
          '库存量－需求量'
          '可用量－需求量')
      end
    end
  end
end
